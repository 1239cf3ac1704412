// How the game treats each record file it finds in its data folder (the save, the preferences,
// the daily results): one policy for all of them.
//
// - A missing file is a new record.
// - A file that exists but cannot be opened or read (an I/O error, no permission, no memory) is
//   held: one line, and nothing is written over it for the rest of the run, so it reads again at
//   the next start once the fault is gone.
// - A file that cannot be such a record (not a regular file, too large, not that kind of record) is
//   set aside as `<name>.unreadable-<date>-<time>` and a new record is kept beside it; when even
//   the rename fails it is held.
// - A symlink is followed only when it ends at a regular file that reads as such a record. A
//   dangling link, a link to something that is not a regular file or not that record, is held: the
//   game never writes through it or over what it points to.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/services/save_storage.h"

namespace engine {

// The local time as YYYYMMDD-HHMMSS, for the names of files set aside.
std::string FileStamp();

struct RecordRead {
    enum class Outcome {
        New,       // no file: a new record
        Read,      // the parser took the file
        Held,      // kept as it is; never written over in this run
        SetAside,  // renamed beside; a new record is written under the name
    };
    Outcome outcome = Outcome::New;
    // For Held and SetAside: what was found and what became of the file, to log as one line
    // (the caller adds what the run does instead).
    std::string line;
    bool saves() const { return outcome != Outcome::Held; }
};

// Parses a file's bytes into the caller's record; returns why they are not such a record, or
// nothing when they were taken.
using RecordParser = std::function<std::optional<std::string>(const std::string& bytes)>;

// Reads `identifier` from `storage` under the policy above; `label` names the file in the line
// ("save file mySave.dat").
RecordRead ReadRecord(SaveStorage& storage, const std::string& identifier, const std::string& label,
                      const RecordParser& parse);

}  // namespace engine
