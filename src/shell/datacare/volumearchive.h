#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace fat::datacare {

// Outcome of a backup, restore or archive step: success, or the exact reason it failed.
struct CareResult
{
    enum class Kind {
        Ok,
        NoRoom,        // the target has no room left
        Unreadable,    // a medium or file could not be read or written
        Damaged,       // a volume is not one of ours, or is cut short
        MissingVolume, // the next volume is not on the medium offered
        Checksum,      // a volume or the whole archive does not match its checksum
        BadEntry,      // the archive holds an entry that does not belong in the folder
        Cancelled,     // the user gave up when asked for a medium
        Unavailable,   // the tool needed for the work is not installed
        Failed         // anything else
    };
    Kind kind = Kind::Ok;
    QString message; // Portuguese, ready to show

    bool ok() const { return kind == Kind::Ok; }
    static CareResult success() { return {}; }
    static CareResult failure(Kind k, const QString &text) { return {k, text}; }
};

// How the archive reaches its media. Both callbacks may be left empty.
struct Media
{
    // Folder of the medium that takes volume `volume` (2, 3, ...); empty means cancel.
    std::function<QString(int volume)> nextMedium;
    // Bytes free in a folder; defaults to the file system's figure (tests put a limit here).
    std::function<qint64(const QString &folder)> freeSpace;
};

// One file to put into an archive: its plain entry name and where its bytes are now.
struct ArchiveMember
{
    QString name;
    QString path;
};

// Whether `name` is a plain file name fit to be unpacked into a folder: not empty, no
// folder separators, not "." or "..", no control characters.
bool isPlainEntryName(const QString &name);

// The name of volume `volume` of the archive `base`: "dados.001", "dados.002", ...
QString volumeFileName(const QString &base, int volume);

// A backup archive: the members packed by libarchive (tar), cut into numbered volumes.
// Each volume carries a header with the archive's identity, its number, its own checksum
// and the checksum of the whole archive, so a damaged, foreign or missing volume is found
// before anything is unpacked. A further volume is cut only when the medium has less room
// than the rest of the archive needs.
class VolumeArchive
{
public:
    static constexpr int HeaderSize = 512;

    // Writes `members` as `base`.001, .002 ... into `targetFolder` and the media that
    // `media.nextMedium` offers, each first under a temporary name: an earlier copy of the
    // same name is replaced only once every new volume is written and read back sound.
    static CareResult write(const QString &base, const QList<ArchiveMember> &members,
                            const QString &targetFolder, const Media &media,
                            int *volumesWritten = nullptr);

    // Cuts an archive stream already packed at `tarPath` into volumes, as write does.
    static CareResult writeStream(const QString &base, const QString &tarPath, const QString &targetFolder,
                                  const Media &media, int *volumesWritten = nullptr);

    // Reads every volume of `base` starting in `sourceFolder`, checks all checksums, then
    // unpacks into `extractFolder` (which must exist and be empty): only when the entries'
    // declared sizes fit its free space with a margin, and never more of an entry than it
    // declared. Every entry must be a regular file with a plain name listed in
    // `allowedNames`, each at most once; anything else refuses the whole archive and
    // nothing is left in `extractFolder`.
    static CareResult read(const QString &base, const QString &sourceFolder, const Media &media,
                           const QStringList &allowedNames, const QString &extractFolder,
                           QStringList *extracted = nullptr);
};

} // namespace fat::datacare
