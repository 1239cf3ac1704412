// The browser side of the web backend (web_backend.cpp): paints draw calls on the page's canvas,
// turns pointer and key events into presses and the Back key, plays clips through Web Audio and
// reaches the browser's services. Coordinates are device pixels of the canvas element.
mergeInto(LibraryManager.library, {
  $CW__deps: ['$FS'],
  $CW: {
    canvas: null,
    ctx: null,
    fontStack: 'NanumGothic, "Noto Sans KR", "Apple SD Gothic Neo", sans-serif',
    fonts: {},       // "size|bold" -> {ascent, height}
    sprites: {},     // file -> {image, ready, sizes: {key -> {canvas, used}}}
    lastEviction: 0,
    triangleTrial: { choice: '', gl: { n: 0, ms: 0 }, path: { n: 0, ms: 0 } },
    audio: { ctx: null, buffers: {}, sources: {} },

    css: function (rgba) {
      return 'rgba(' + ((rgba >>> 24) & 255) + ',' + ((rgba >>> 16) & 255) + ',' +
             ((rgba >>> 8) & 255) + ',' + ((rgba & 255) / 255) + ')';
    },
    hex: function (rgb) {
      return '#' + ('000000' + (rgb >>> 0).toString(16)).slice(-6);
    },
    font: function (size, bold) {
      return (bold ? 'bold ' : '') + size + 'px ' + CW.fontStack;
    },

    // --- input ---------------------------------------------------------------------------------
    pointer: function (phase, e) {
      var rect = CW.canvas.getBoundingClientRect();
      var sx = CW.canvas.width / Math.max(rect.width, 1);
      var sy = CW.canvas.height / Math.max(rect.height, 1);
      _choseong_web_pointer(phase, (e.clientX - rect.left) * sx, (e.clientY - rect.top) * sy);
    },
    listen: function () {
      var c = CW.canvas;
      c.addEventListener('pointerdown', function (e) {
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        e.preventDefault();
        CW.unlockAudio();
        if (c.setPointerCapture) {
          try { c.setPointerCapture(e.pointerId); } catch (err) { /* already released */ }
        }
        CW.pointer(0, e);
      });
      c.addEventListener('pointerup', function (e) {
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        e.preventDefault();
        // A touch grants the page the right to play sound when it ends, not when it starts.
        CW.unlockAudio();
        CW.pointer(1, e);
      });
      // A touch the browser took over (a scroll, a system gesture) must not press anything:
      // it is released far outside the canvas.
      c.addEventListener('pointercancel', function () {
        _choseong_web_pointer(1, -1e6, -1e6);
      });
      c.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      // No double-tap zoom, no scrolling, no long-press selection; two fingers still zoom the page
      // (the touch the browser takes is cancelled, so it presses nothing).
      c.addEventListener('touchstart', function (e) {
        if (e.touches.length < 2) e.preventDefault();
      }, { passive: false });
      c.addEventListener('dblclick', function (e) { e.preventDefault(); });

      window.addEventListener('keydown', function (e) {
        CW.unlockAudio();
        if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') {
          e.preventDefault();
          if (!e.repeat) _choseong_web_key(1);
          return;
        }
        CW.playKey(e);
      });
      window.addEventListener('keyup', function (e) {
        if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') {
          e.preventDefault();
          _choseong_web_key(0);
        }
      });
      // The browser's back gesture is the Back key: one history entry is kept above the page's
      // own, and going back to the page's own entry presses Back and puts it again.
      if (!(history.state && history.state.choseongGuard)) {
        history.replaceState({ choseongBase: true }, '');
        history.pushState({ choseongGuard: true }, '');
      }
      window.addEventListener('popstate', function (e) {
        if (e.state && e.state.choseongGuard) return;
        _choseong_web_key(1);
        _choseong_web_key(0);
        history.pushState({ choseongGuard: true }, '');
      });
    },

    // --- keyboard play -------------------------------------------------------------------------
    // The keys of keyboard play by their place on the keyboard (event.code), so O and X are the
    // same keys under a Korean layout (ㅐ and ㅌ). The order is web_backend.cpp's.
    PLAY_KEYS: [['ArrowUp'], ['ArrowDown'], ['ArrowLeft'], ['ArrowRight'], ['Tab'],
                ['Enter', 'NumpadEnter'], ['Space'], ['Backspace'], ['Digit1', 'Numpad1'],
                ['Digit2', 'Numpad2'], ['Digit3', 'Numpad3'], ['Digit4', 'Numpad4'], ['KeyO'], ['KeyX']],
    // Keys an input method may be using while it composes a syllable.
    IME_KEYS: { Backspace: 1, Enter: 1, NumpadEnter: 1, Space: 1, ArrowUp: 1, ArrowDown: 1,
                ArrowLeft: 1, ArrowRight: 1 },
    // Letter keys also type (ㅐ, ㅌ and the digits are parts of what a player may type).
    TYPING_KEYS: { KeyO: 1, KeyX: 1, Digit1: 1, Digit2: 1, Digit3: 1, Digit4: 1, Numpad1: 1,
                   Numpad2: 1, Numpad3: 1, Numpad4: 1 },
    textField: null,
    playKey: function (e) {
      var composing = e.isComposing || e.keyCode === 229;
      if (composing && CW.IME_KEYS[e.code]) return;
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      var id = -1;
      for (var i = 0; i < CW.PLAY_KEYS.length && id < 0; ++i)
        if (CW.PLAY_KEYS[i].indexOf(e.code) >= 0) id = i;
      // Syllables arrive through the text field: a key that types takes the keyboard there, in
      // time for its letter. The keys that move and press leave the focus where the ring is.
      if ((id < 0 || CW.TYPING_KEYS[e.code]) && (composing || e.key.length === 1))
        CW.focusTextField();
      if (id < 0) return;
      if (!CW.TYPING_KEYS[e.code]) e.preventDefault();
      if (!e.repeat) _choseong_web_play_key(id, e.shiftKey ? 1 : 0);
    },
    // A field off the page that takes what the keyboard types, so an input method composes
    // syllables in it; each finished text is handed to the game and the field is emptied. It has
    // the focus only while the player types, and a reader hears what it is for.
    makeTextField: function () {
      var f = document.createElement('input');
      f.type = 'text';
      f.id = 'choseong-text';
      f.setAttribute('autocomplete', 'off');
      f.setAttribute('autocapitalize', 'off');
      f.setAttribute('autocorrect', 'off');
      f.setAttribute('spellcheck', 'false');
      f.setAttribute('aria-label', '글자 입력');
      f.tabIndex = -1;
      f.setAttribute('style', 'position:fixed;left:-1000px;top:0;width:10px;height:10px;opacity:0');
      function take() {
        if (f.value) Module['ccall']('choseong_web_text', null, ['string'], [f.value]);
        f.value = '';
      }
      f.addEventListener('input', function (e) { if (!e.isComposing) take(); });
      f.addEventListener('compositionend', take);
      document.body.appendChild(f);
      CW.textField = f;
    },
    focusTextField: function () {
      var f = CW.textField;
      if (f && document.activeElement !== f) f.focus({ preventScroll: true });
    },

    // --- accessibility -------------------------------------------------------------------------
    // Hidden elements over the canvas, one per button and text the frame shows, in reading order,
    // where a screen reader finds them (also by touch: each lies where it is drawn). Each element
    // stands for one object of the game and is kept while the object is shown, changed in place,
    // so the element a reader is on stays under it. The buttons take the keyboard's focus in step
    // with the game's ring. They take no pointer events of their own: a reader's press arrives
    // as a click and presses at the element's centre, as a tap there would.
    a11y: { root: null, live: null, nodes: [], byKey: null, start: '' },
    a11yInit: function () {
      var A = CW.a11y;
      if (A.root) return;
      A.byKey = new Map();  // element of each node's key
      A.root = document.createElement('div');
      A.root.id = 'choseong-a11y';
      A.root.setAttribute('style', 'position:fixed;left:0;top:0;width:100%;height:100%;' +
                          'pointer-events:none;overflow:hidden;opacity:0;z-index:1');
      A.live = document.createElement('div');
      A.live.setAttribute('aria-live', 'polite');
      A.live.setAttribute('role', 'status');
      A.live.setAttribute('style', 'position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
                          'clip-path:inset(50%);white-space:nowrap');
      document.body.appendChild(A.root);
      document.body.appendChild(A.live);
    },
    a11yElement: function (n) {
      var e;
      if (n.button) {
        e = document.createElement('button');
        e.type = 'button';
        e.addEventListener('click', function (ev) {
          ev.preventDefault();
          CW.unlockAudio();
          // A reader's press leaves the keyboard's focus on what was pressed.
          if (document.activeElement !== e) e.focus({ preventScroll: true });
          var at = CW.a11y.nodes.findIndex(function (m) { return m.key === e.dataset.key; });
          if (at >= 0) _choseong_web_press_node(at);
        });
        // The game's ring follows the focus a reader or the page moved.
        e.addEventListener('focus', function () {
          var at = CW.a11y.nodes.findIndex(function (m) { return m.key === e.dataset.key; });
          if (at >= 0) _choseong_web_focus_node(at);
        });
      } else {
        e = document.createElement('p');
      }
      e.dataset.key = n.key;
      return e;
    },
    a11ySet: function (e, name, value) {
      if (value === null) {
        if (e.hasAttribute(name)) e.removeAttribute(name);
      } else if (e.getAttribute(name) !== value) {
        e.setAttribute(name, value);
      }
    },
    a11yUpdate: function (nodes, start) {
      var A = CW.a11y;
      CW.a11yInit();
      var rect = CW.canvas.getBoundingClientRect();
      var sx = rect.width / Math.max(CW.canvas.width, 1);
      var sy = rect.height / Math.max(CW.canvas.height, 1);
      var kept = new Map();
      var at = A.root.firstChild;
      nodes.forEach(function (n) {
        var e = A.byKey.get(n.key);
        if (e && (e.tagName === 'BUTTON') !== !!n.button) e = null;
        if (!e) e = CW.a11yElement(n);
        kept.set(n.key, e);
        if (e.textContent !== n.label) e.textContent = n.label;
        if (n.button) {
          CW.a11ySet(e, 'aria-disabled', n.enabled ? null : 'true');
          CW.a11ySet(e, 'aria-pressed', n['switch'] >= 0 ? (n['switch'] ? 'true' : 'false') : null);
        }
        CW.a11ySet(e, 'style', 'position:absolute;margin:0;padding:0;border:0;background:none;' +
                   'overflow:hidden;font-size:1px;pointer-events:none;left:' +
                   (rect.left + n.x * sx) + 'px;top:' + (rect.top + n.y * sy) + 'px;width:' +
                   Math.max(1, n.w * sx) + 'px;height:' + Math.max(1, n.h * sy) + 'px');
        // In reading order; an element already in its place is not moved (moving a focused
        // element would lose its focus).
        if (e !== at) A.root.insertBefore(e, at);
        else at = at.nextSibling;
      });
      A.byKey.forEach(function (e, key) { if (!kept.has(key)) e.remove(); });
      A.byKey = kept;
      A.nodes = nodes;
      A.start = start;
      A.builds = (A.builds || 0) + 1;
      // When what had the focus is gone (a window opened over it, a new screen came), the focus
      // moves to the first thing to do there.
      if (!document.activeElement || document.activeElement === document.body) CW.a11yFocus(start);
    },
    // Puts the keyboard's focus on the element of `key` (the game's ring is there).
    a11yFocus: function (key) {
      var e = key ? CW.a11y.byKey.get(key) : null;
      if (e && e.tagName === 'BUTTON' && document.activeElement !== e) e.focus({ preventScroll: true });
    },
    announce: function (text) {
      var A = CW.a11y;
      CW.a11yInit();
      // The same words twice in a row (two wrong answers) must still be heard.
      if (A.live.textContent === text) A.live.textContent = '';
      A.live.textContent = text;
    },

    // --- sprites -------------------------------------------------------------------------------
    // A drawing is decoded off the frame: until it is ready (or known to be broken) the frames
    // that show it wait (web_backend.cpp).
    sprite: function (file) {
      var s = CW.sprites[file];
      if (s) return s;
      s = CW.sprites[file] = { image: new Image(), ready: false, failed: false, sizes: {},
                               used: performance.now() };
      function broken() {
        s.failed = true;
        err('sprite ' + file + ' cannot be decoded');
      }
      try {
        var bytes = FS.readFile(file);
        var type = /\.svg$/i.test(file) ? 'image/svg+xml' : 'image/png';
        var address = URL.createObjectURL(new Blob([bytes], { type: type }));
        s.image.src = address;
        s.image.decode().then(function () { s.ready = true; }, broken).then(function () {
          URL.revokeObjectURL(address);
        });
      } catch (e) {
        s.failed = true;
        err('sprite ' + file + ' cannot be read');
      }
      return s;
    },
    // Drawings are rasterised once per drawn size and tint, as the desktop does, so they stay
    // sharp and a frame only copies pixels.
    raster: function (s, w, h, rgba, now) {
      var key = w + 'x' + h + '|' + (rgba >>> 8);
      var r = s.sizes[key];
      if (!r) {
        var c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        var g = c.getContext('2d');
        g.drawImage(s.image, 0, 0, w, h);
        if ((rgba >>> 8) !== 0xffffff) {
          // Colour multiplies the drawing and keeps its own transparency.
          g.globalCompositeOperation = 'multiply';
          g.fillStyle = CW.hex(rgba >>> 8);
          g.fillRect(0, 0, w, h);
          g.globalCompositeOperation = 'destination-in';
          g.drawImage(s.image, 0, 0, w, h);
        }
        r = s.sizes[key] = { canvas: c, used: now };
      }
      r.used = now;
      return r.canvas;
    },
    // Rasters and drawings not drawn for three seconds are let go: a drawing is a whole document
    // of the browser's (an SVG's elements), and each question brings pictures of its own.
    evict: function (now) {
      for (var file in CW.sprites) {
        var s = CW.sprites[file];
        for (var key in s.sizes) if (now - s.sizes[key].used > 3000) delete s.sizes[key];
        if (now - s.used > 3000 && (s.ready || s.failed)) delete CW.sprites[file];
      }
    },

    // --- triangles -----------------------------------------------------------------------------
    // The mascot is a few thousand depth-sorted, flat-shaded triangles. A 2D canvas fills them one
    // path at a time, which costs milliseconds a frame; WebGL draws them in one call into a canvas
    // of its own, which is then copied onto the page's canvas in draw order. Where WebGL is not
    // to be had, the triangles are filled as paths. Each triangle is 10 floats: x0 y0 x1 y1 x2 y2
    // in device pixels, then r g b a in 0..1.
    makeTriangleRenderer: function () {
      var canvas = document.createElement('canvas');
      var gl = null;
      try {
        gl = canvas.getContext('webgl', { alpha: true, premultipliedAlpha: true, antialias: true,
                                          depth: false, stencil: false });
      } catch (e) {
        gl = null;
      }
      if (!gl) return null;
      function shader(type, source) {
        var s = gl.createShader(type);
        gl.shaderSource(s, source);
        gl.compileShader(s);
        return gl.getShaderParameter(s, gl.COMPILE_STATUS) ? s : null;
      }
      var vs = shader(gl.VERTEX_SHADER,
        'attribute vec2 pos; attribute vec4 colour; uniform vec2 origin; uniform vec2 size;' +
        'varying vec4 v;' +
        'void main() { vec2 p = (pos - origin) / size * 2.0 - 1.0;' +
        '  gl_Position = vec4(p.x, -p.y, 0.0, 1.0); v = colour; }');
      var fs = shader(gl.FRAGMENT_SHADER,
        'precision mediump float; varying vec4 v;' +
        'void main() { gl_FragColor = vec4(v.rgb * v.a, v.a); }');
      if (!vs || !fs) return null;
      var program = gl.createProgram();
      gl.attachShader(program, vs);
      gl.attachShader(program, fs);
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
      var posAt = gl.getAttribLocation(program, 'pos');
      var colourAt = gl.getAttribLocation(program, 'colour');
      var originAt = gl.getUniformLocation(program, 'origin');
      var sizeAt = gl.getUniformLocation(program, 'size');
      var buffer = gl.createBuffer();
      var vertices = new Float32Array(0);
      return {
        draw: function (f, count) {
          // The triangles' bounds, in whole pixels, inside the page's canvas.
          var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity, i, k;
          for (i = 0; i < count; ++i) {
            for (k = 0; k < 6; k += 2) {
              var x = f[i * 10 + k], y = f[i * 10 + k + 1];
              if (x < x0) x0 = x;
              if (x > x1) x1 = x;
              if (y < y0) y0 = y;
              if (y > y1) y1 = y;
            }
          }
          x0 = Math.max(0, Math.floor(x0));
          y0 = Math.max(0, Math.floor(y0));
          x1 = Math.min(CW.canvas.width, Math.ceil(x1));
          y1 = Math.min(CW.canvas.height, Math.ceil(y1));
          var w = x1 - x0, h = y1 - y0;
          if (w <= 0 || h <= 0) return;
          if (canvas.width < w || canvas.height < h) {
            canvas.width = Math.max(canvas.width, w);
            canvas.height = Math.max(canvas.height, h);
          }
          if (vertices.length < count * 18) vertices = new Float32Array(count * 18);
          for (i = 0; i < count; ++i) {
            var o = i * 10, d = i * 18;
            for (k = 0; k < 3; ++k) {
              vertices[d + k * 6] = f[o + k * 2];
              vertices[d + k * 6 + 1] = f[o + k * 2 + 1];
              vertices[d + k * 6 + 2] = f[o + 6];
              vertices[d + k * 6 + 3] = f[o + 7];
              vertices[d + k * 6 + 4] = f[o + 8];
              vertices[d + k * 6 + 5] = f[o + 9];
            }
          }
          // GL's origin is the bottom left: the drawing lands in the canvas's bottom rows.
          gl.viewport(0, 0, w, h);
          gl.disable(gl.SCISSOR_TEST);
          gl.clearColor(0, 0, 0, 0);
          gl.clear(gl.COLOR_BUFFER_BIT);
          gl.useProgram(program);
          gl.enable(gl.BLEND);
          gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
          gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
          gl.bufferData(gl.ARRAY_BUFFER, vertices.subarray(0, count * 18), gl.STREAM_DRAW);
          gl.enableVertexAttribArray(posAt);
          gl.vertexAttribPointer(posAt, 2, gl.FLOAT, false, 24, 0);
          gl.enableVertexAttribArray(colourAt);
          gl.vertexAttribPointer(colourAt, 4, gl.FLOAT, false, 24, 8);
          gl.uniform2f(originAt, x0, y0);
          gl.uniform2f(sizeAt, w, h);
          gl.drawArrays(gl.TRIANGLES, 0, count * 3);
          CW.ctx.drawImage(canvas, 0, canvas.height - h, w, h, x0, y0, w, h);
        }
      };
    },
    pathTriangles: function (f, count) {
      var g = CW.ctx;
      var colours = CW.colours || (CW.colours = new Map());
      if (colours.size > 4096) colours.clear();
      var last = -1, open = false, opaque = false;
      function flush() {
        if (!open) return;
        g.fill();
        // Neighbouring faces would show the background through their anti-aliased seam; a
        // hairline of the same colour closes it.
        if (opaque) g.stroke();
        open = false;
      }
      g.lineWidth = 1;
      g.lineJoin = 'round';
      for (var i = 0; i < count; ++i) {
        var o = i * 10;
        // Consecutive triangles of one colour are one path, filled once.
        var key = ((Math.round(f[o + 6] * 255) << 24) | (Math.round(f[o + 7] * 255) << 16) |
                   (Math.round(f[o + 8] * 255) << 8) | Math.round(f[o + 9] * 255)) >>> 0;
        if (key !== last) {
          flush();
          last = key;
          var css = colours.get(key);
          if (css === undefined) {
            css = CW.css(key);
            colours.set(key, css);
          }
          opaque = (key & 255) === 255;
          g.fillStyle = css;
          g.strokeStyle = css;
          g.beginPath();
          open = true;
        }
        g.moveTo(f[o], f[o + 1]);
        g.lineTo(f[o + 2], f[o + 3]);
        g.lineTo(f[o + 4], f[o + 5]);
        g.closePath();
      }
      flush();
    },

    // --- audio ---------------------------------------------------------------------------------
    unlockAudio: function () {
      var A = CW.audio;
      if (!A.ctx) {
        var Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return;
        A.ctx = new Ctx();
      }
      if (A.ctx.state !== 'running') A.ctx.resume();
      // A looping clip asked for before the first touch starts now.
      for (var id in A.sources) {
        var s = A.sources[id];
        if (s.loop && !s.node) CW.startSource(s);
      }
    },
    buffer: function (file) {
      var A = CW.audio;
      if (!A.buffers[file]) {
        // A clip the page fetches after the first frame (the music) is decoded once it is here.
        var late = (Module['lateFiles'] || {})[file];
        A.buffers[file] = Promise.resolve(late).then(function () {
          var bytes = FS.readFile(file);
          return new Promise(function (resolve, reject) {
            A.ctx.decodeAudioData(bytes.slice().buffer, resolve, reject);
          });
        });
      }
      return A.buffers[file];
    },
    startSource: function (s) {
      var A = CW.audio;
      if (!A.ctx || s.starting) return;
      s.starting = true;
      CW.buffer(s.file).then(function (buffer) {
        s.starting = false;
        if (A.sources[s.id] !== s || s.stopped) return;
        var node = A.ctx.createBufferSource();
        node.buffer = buffer;
        node.loop = s.loop;
        s.gain = A.ctx.createGain();
        s.gain.gain.value = s.volume;
        node.connect(s.gain);
        s.gain.connect(A.ctx.destination);
        node.onended = function () { if (A.sources[s.id] === s) s.ended = true; };
        node.start();
        s.node = node;
      }, function () {
        s.starting = false;
        s.ended = true;
        err('audio: cannot decode ' + s.file);
      });
    },
    stopSource: function (id) {
      var s = CW.audio.sources[id];
      if (!s) return;
      s.stopped = true;
      if (s.node) {
        try { s.node.stop(); } catch (e) { /* never started */ }
        s.node.disconnect();
      }
      delete CW.audio.sources[id];
    }
  },

  choseong_page_init__deps: ['$CW'],
  choseong_page_init: function () {
    CW.canvas = Module['canvas'] || document.getElementById('canvas');
    CW.ctx = CW.canvas.getContext('2d', { alpha: false });
    CW.listen();
    CW.a11yInit();
    // The field waits for the first key that types, so no on-screen keyboard opens by itself and
    // the focus starts on the screen's first thing to do.
    CW.makeTextField();
    // For the page's tests: how often the accessibility layer was rebuilt.
    Module['choseongA11yBuilds'] = function () { return CW.a11y.builds || 0; };
    // For the page's tests: what plays.
    Module['choseongAudio'] = function () {
      var A = CW.audio, playing = [];
      for (var id in A.sources) {
        var s = A.sources[id];
        if (s.node && !s.ended) playing.push({ file: s.file, loop: s.loop });
      }
      return { state: A.ctx ? A.ctx.state : 'none', playing: playing };
    };
    // How the mascot's triangles are drawn ('gl', 'path', or '' while trying both); a test may
    // choose.
    Module['choseongTriangles'] = function (choice) {
      if (choice) CW.triangleTrial.choice = choice;
      return CW.triangleTrial.choice;
    };
  },

  choseong_canvas_begin__deps: ['$CW'],
  choseong_canvas_begin: function (wPtr, hPtr, topPtr, bottomPtr) {
    var c = CW.canvas;
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(c.clientWidth * dpr));
    var h = Math.max(1, Math.round(c.clientHeight * dpr));
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
    HEAP32[wPtr >> 2] = w;
    HEAP32[hPtr >> 2] = h;
    // The safe area: what the phone's status bar, notch and home bar leave free, as CSS gives it.
    if (!CW.safeArea) {
      CW.safeArea = document.createElement('div');
      CW.safeArea.style.cssText = 'position:fixed;left:0;top:0;width:0;visibility:hidden;' +
        'pointer-events:none;padding-top:env(safe-area-inset-top,0px);' +
        'padding-bottom:env(safe-area-inset-bottom,0px)';
      document.body.appendChild(CW.safeArea);
    }
    var inset = getComputedStyle(CW.safeArea);
    HEAP32[topPtr >> 2] = Math.round((parseFloat(inset.paddingTop) || 0) * dpr);
    HEAP32[bottomPtr >> 2] = Math.round((parseFloat(inset.paddingBottom) || 0) * dpr);
  },

  choseong_paint_clear__deps: ['$CW'],
  // The scene's backgrounds reach every edge of the page (the engine's Screen).
  choseong_paint_clear: function (canvas) {
    var g = CW.ctx;
    g.save();
    g.globalAlpha = 1;
    g.globalCompositeOperation = 'source-over';
    g.fillStyle = CW.hex(canvas);
    g.fillRect(0, 0, CW.canvas.width, CW.canvas.height);
  },

  choseong_paint_fill__deps: ['$CW'],
  choseong_paint_fill: function (x, y, w, h, rgba) {
    CW.ctx.fillStyle = CW.css(rgba);
    CW.ctx.fillRect(x, y, w, h);
  },

  choseong_sprite_ready__deps: ['$CW'],
  choseong_sprite_ready: function (filePtr) {
    var s = CW.sprite(UTF8ToString(filePtr));
    s.used = performance.now();
    return s.ready || s.failed ? 1 : 0;
  },

  choseong_paint_sprite__deps: ['$CW'],
  choseong_paint_sprite: function (filePtr, x, y, w, h, rgba) {
    var s = CW.sprite(UTF8ToString(filePtr));
    if (!s.ready) return;
    var g = CW.ctx;
    g.globalAlpha = (rgba & 255) / 255;
    g.drawImage(CW.raster(s, w, h, rgba, performance.now()), x, y);
    g.globalAlpha = 1;
  },

  choseong_paint_text__deps: ['$CW'],
  choseong_paint_text: function (linePtr, x, baseline, size, bold, rgba) {
    var g = CW.ctx;
    g.font = CW.font(size, bold);
    g.textAlign = 'left';
    g.textBaseline = 'alphabetic';
    g.fillStyle = CW.css(rgba);
    g.fillText(UTF8ToString(linePtr), x, baseline);
  },

  choseong_paint_clip__deps: ['$CW'],
  choseong_paint_clip: function (x, y, w, h) {
    var g = CW.ctx;
    g.save();
    g.beginPath();
    g.rect(x, y, w, h);
    g.clip();
  },

  choseong_paint_unclip__deps: ['$CW'],
  choseong_paint_unclip: function () {
    CW.ctx.restore();
  },

  choseong_paint_triangles__deps: ['$CW'],
  choseong_paint_triangles: function (dataPtr, count) {
    var f = HEAPF32.subarray(dataPtr >> 2, (dataPtr >> 2) + count * 10);
    if (CW.gl === undefined) CW.gl = CW.makeTriangleRenderer();
    var t = CW.triangleTrial;
    if (!CW.gl || t.choice === 'path') {
      CW.pathTriangles(f, count);
      return;
    }
    if (t.choice === 'gl') {
      CW.gl.draw(f, count);
      return;
    }
    // Which way is cheaper depends on the device: with a GPU behind both canvases the copy from
    // WebGL is nearly free, without one it reads pixels back. The first draws try both in turn,
    // then the cheaper one stays.
    var useGl = t.gl.n <= t.path.n;
    var start = performance.now();
    if (useGl) CW.gl.draw(f, count);
    else CW.pathTriangles(f, count);
    var spent = performance.now() - start;
    var side = useGl ? t.gl : t.path;
    if (t.gl.n + t.path.n >= 4) {  // the first of each warms up
      side.ms += spent;
    }
    side.n++;
    if (t.gl.n + t.path.n >= 40) t.choice = t.gl.ms <= t.path.ms ? 'gl' : 'path';
  },

  choseong_paint_end__deps: ['$CW'],
  choseong_paint_end: function (now) {
    CW.ctx.restore();
    if (now - CW.lastEviction > 1000) {
      CW.lastEviction = now;
      CW.evict(now);
    }
  },

  // The game has quit (the player closed it, or it could not start): a line says so on the bars'
  // colour, and a touch starts it again.
  choseong_page_quit__deps: ['$CW'],
  choseong_page_quit: function (errorPtr) {
    var error = UTF8ToString(errorPtr);
    if (!CW.ctx) {
      CW.canvas = Module['canvas'] || document.getElementById('canvas');
      CW.ctx = CW.canvas.getContext('2d', { alpha: false });
    }
    var g = CW.ctx;
    var c = CW.canvas;
    var size = Math.max(12, Math.round(Math.min(c.width / 720, c.height / 1280) * 36));
    g.save();
    g.fillStyle = '#2b2118';
    g.fillRect(0, 0, c.width, c.height);
    g.fillStyle = '#fdf3e1';
    g.font = CW.font(size, 1);
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    g.fillText(error ? '게임을 시작하지 못했어요' : '다시 하려면 누르세요', c.width / 2, c.height / 2);
    if (error) {
      g.font = CW.font(Math.round(size * 0.6), 0);
      g.fillText(error.slice(0, 80), c.width / 2, c.height / 2 + size * 1.5);
    }
    g.restore();
    Module['choseongQuit'] = error || 'quit';
    c.addEventListener('pointerup', function () { location.reload(); }, { once: true });
  },

  choseong_text_width__deps: ['$CW'],
  choseong_text_width: function (textPtr, size, bold) {
    var g = CW.ctx;
    g.font = CW.font(size, bold);
    // Rounded up, so a line measured to fit never spills a fraction of a pixel.
    return Math.ceil(g.measureText(UTF8ToString(textPtr)).width);
  },

  choseong_font_metrics__deps: ['$CW'],
  choseong_font_metrics: function (size, bold, ascentPtr, heightPtr) {
    var key = size + '|' + bold;
    var m = CW.fonts[key];
    if (!m) {
      var g = CW.ctx;
      g.font = CW.font(size, bold);
      var t = g.measureText('가Ag');
      var ascent = t.fontBoundingBoxAscent;
      var descent = t.fontBoundingBoxDescent;
      if (!(ascent > 0)) { ascent = 0.8 * size; descent = 0.2 * size; }
      m = CW.fonts[key] = { ascent: Math.round(ascent), height: Math.round(ascent + descent) };
    }
    HEAP32[ascentPtr >> 2] = m.ascent;
    HEAP32[heightPtr >> 2] = m.height;
  },

  choseong_a11y_update__deps: ['$CW'],
  choseong_a11y_update: function (jsonPtr, startPtr) {
    CW.a11yUpdate(JSON.parse(UTF8ToString(jsonPtr)), UTF8ToString(startPtr));
  },

  choseong_a11y_focus__deps: ['$CW'],
  choseong_a11y_focus: function (keyPtr) {
    CW.a11yFocus(UTF8ToString(keyPtr));
  },

  choseong_a11y_announce__deps: ['$CW'],
  choseong_a11y_announce: function (textPtr) {
    CW.announce(UTF8ToString(textPtr));
  },

  choseong_open_url: function (urlPtr) {
    window.open(UTF8ToString(urlPtr), '_blank', 'noopener');
  },

  // A phone's browser on Android hands "market:" addresses to the store app; no other does.
  choseong_opens_store_app: function () {
    return /Android/i.test(navigator.userAgent) ? 1 : 0;
  },

  choseong_vibrate: function (ms) {
    if (typeof navigator.vibrate !== 'function') return 0;
    navigator.vibrate(ms);
    return 1;
  },

  // 1: the share sheet took it; 2: copied; 3: not copied; 0: the clipboard answers later,
  // through choseong_web_share_done.
  choseong_share: function (textPtr, id) {
    var text = UTF8ToString(textPtr);
    if (typeof navigator.share === 'function') {
      navigator.share({ text: text }).catch(function () { /* the player closed the sheet */ });
      return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () {
        _choseong_web_share_done(id, 1);
      }, function () {
        err('share: clipboard refused');
        _choseong_web_share_done(id, 0);
      });
      return 0;
    }
    var area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    var copied = false;
    try { copied = document.execCommand('copy'); } catch (e) { /* nothing more to try */ }
    document.body.removeChild(area);
    return copied ? 2 : 3;
  },

  choseong_audio_play__deps: ['$CW'],
  choseong_audio_play: function (id, filePtr, loop, volume) {
    var A = CW.audio;
    CW.stopSource(id);
    var s = { id: id, file: UTF8ToString(filePtr), loop: !!loop, volume: volume, node: null };
    // Before the first touch a one-shot is simply not heard.
    if (!A.ctx && !loop) return;
    A.sources[id] = s;
    if (A.ctx) CW.startSource(s);
  },

  choseong_audio_stop__deps: ['$CW'],
  choseong_audio_stop: function (id) { CW.stopSource(id); },

  choseong_audio_volume__deps: ['$CW'],
  choseong_audio_volume: function (id, volume) {
    var s = CW.audio.sources[id];
    if (!s) return;
    s.volume = volume;
    if (s.gain) s.gain.gain.value = volume;
  },

  choseong_audio_playing__deps: ['$CW'],
  choseong_audio_playing: function (id) {
    var s = CW.audio.sources[id];
    return s && !s.ended ? 1 : 0;
  }
});
