/*
 * Reads one record and decides what becomes of its file. The bytes come from SaveStorage::Load and
 * go to the caller's parser; the load status, the parser's verdict and whether the name is a link
 * pick the outcome. A hold is recorded in the storage, so later writes to that identifier are
 * refused there.
 */
#include "engine/services/record_file.h"

#include <ctime>
#include <filesystem>
#include <new>
#include <stdexcept>

namespace engine {

namespace fs = std::filesystem;

std::string FileStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    if (std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm) == 0) return "00000000-000000";
    return buf;
}

RecordRead ReadRecord(SaveStorage& storage, const std::string& identifier, const std::string& label,
                      const RecordParser& parse) {
    RecordRead read;
    const fs::path path = storage.PathOf(identifier);
    std::error_code ec;
    // Looks at the name itself, since Load opens straight through a link and cannot tell the
    // difference.
    const bool link = fs::is_symlink(fs::symlink_status(path, ec));
    auto held = [&](const std::string& finding) {
        storage.Hold(identifier);
        read.outcome = RecordRead::Outcome::Held;
        read.line =
            label + " " + finding + "; it is kept as it is and not written over in this run";
        return read;
    };
    auto throughLink = [&](const std::string& what) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(path, linkError);
        return held("is a link to " + target.string() + ", which " + what);
    };
    // What cannot be such a record goes aside; through a link it stays where it is, untouched.
    auto cannotBeOne = [&](const std::string& why) {
        if (link) return throughLink("cannot be read as one (" + why + ")");
        // A refusal by Load has already held the name. MoveAside lifts that hold when the rename
        // works, so a new record can then be written.
        const fs::path aside = storage.MoveAside(identifier, ".unreadable-" + FileStamp());
        if (aside.empty()) return held("is unreadable (" + why + ") and cannot be moved aside");
        read.outcome = RecordRead::Outcome::SetAside;
        read.line = label + " is unreadable (" + why + "); kept as " + aside.filename().string();
        return read;
    };
    try {
        const StoredFile file = storage.Load(identifier);
        switch (file.status) {
            case StoredFile::Status::Missing:
                // Load finds nothing behind a dangling link either, but that must end as held, not
                // as a new record.
                if (link) return cannotBeOne("nothing is there");
                return read;
            case StoredFile::Status::Unopened:
                if (link) return throughLink("cannot be read (" + file.reason + ")");
                return held("cannot be read (" + file.reason + ")");
            case StoredFile::Status::Refused:
                return cannotBeOne(file.reason);
            case StoredFile::Status::Read:
                break;
        }
        if (std::optional<std::string> why = parse(file.bytes)) return cannotBeOne(*why);
    } catch (const std::bad_alloc&) {
        // Running out of memory, in Load or in the parser, says nothing about the contents, so the
        // file is held and not renamed.
        return held("cannot be read (out of memory)");
    } catch (const std::length_error&) {
        return held("cannot be read (out of memory)");
    }
    read.outcome = RecordRead::Outcome::Read;
    return read;
}

}  // namespace engine
