// The browser side of the web locale: Intl's number symbols, digit grouping and date-time text.
mergeInto(LibraryManager.library, {
  $ChoseongIntl__deps: ['malloc'],
  $ChoseongIntl: {
    // An ICU name ("ko_KR"), a BCP 47 tag, or empty for the browser's own language.
    tag: function (name) {
      var wanted = name.replace(/_/g, '-').replace(/\..*$/, '').replace(/@.*$/, '');
      var nav = typeof navigator !== 'undefined' ? navigator : {};
      var candidates = [wanted, (nav.languages || [])[0], nav.language,
                        Intl.DateTimeFormat().resolvedOptions().locale, 'en-US'];
      for (var i = 0; i < candidates.length; ++i) {
        if (!candidates[i]) continue;
        try {
          return new Intl.NumberFormat(candidates[i]).resolvedOptions().locale;
        } catch (e) {
          // not a tag the browser knows; try the next
        }
      }
      return 'en-US';
    },
    out: function (text) {
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      return ptr;
    },
    part: function (parts, type) {
      for (var i = 0; i < parts.length; ++i) if (parts[i].type === type) return parts[i].value;
      return '';
    }
  },

  choseong_intl_describe__deps: ['$ChoseongIntl'],
  choseong_intl_describe: function (namePtr) {
    var I = ChoseongIntl;
    var tag = I.tag(UTF8ToString(namePtr));
    var plain = new Intl.NumberFormat(tag).formatToParts(-12345.5);
    var signed = new Intl.NumberFormat(tag, { signDisplay: 'always' }).formatToParts(1);
    var sci = new Intl.NumberFormat(tag, { notation: 'scientific' }).formatToParts(12345);
    return I.out(JSON.stringify({
      tag: tag,
      decimal: I.part(plain, 'decimal'),
      group: I.part(plain, 'group'),
      minus: I.part(plain, 'minusSign'),
      plus: I.part(signed, 'plusSign'),
      nan: new Intl.NumberFormat(tag).format(NaN),
      infinity: I.part(new Intl.NumberFormat(tag).formatToParts(Infinity), 'infinity'),
      exponent: I.part(sci, 'exponentSeparator')
    }));
  },

  choseong_intl_grouped__deps: ['$ChoseongIntl'],
  choseong_intl_grouped: function (tagPtr, valuePtr) {
    var value = UTF8ToString(valuePtr);
    var format = new Intl.NumberFormat(UTF8ToString(tagPtr),
                                       { useGrouping: true, maximumFractionDigits: 0 });
    // A BigInt keeps 64-bit values exact.
    return ChoseongIntl.out(format.format(typeof BigInt === 'function' ? BigInt(value) : Number(value)));
  },

  choseong_intl_now__deps: ['$ChoseongIntl'],
  choseong_intl_now: function (tagPtr) {
    var format = new Intl.DateTimeFormat(UTF8ToString(tagPtr),
                                         { dateStyle: 'short', timeStyle: 'medium' });
    return ChoseongIntl.out(format.format(new Date()));
  }
});
