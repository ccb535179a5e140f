/*
 * Packs files into one tar, cuts it into checksummed volumes, and turns such volumes back into
 * files. Writing goes through write, pack and writeStream; the tar is complete in a temporary
 * folder before the first volume is cut, because each header carries the checksum of the whole.
 * Reading verifies the volumes while joining them into a temporary tar, measures its entries
 * against the free space, and only then creates files. headerBytes and parseHeader define the same
 * format and must change together. Failures travel up as a CareResult with the text for the user.
 */
#include "shell/datacare/volumearchive.h"

#include "core/safefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace fat::datacare {

namespace {

using Kind = CareResult::Kind;

// First line of each volume's header. parseHeader compares it in full, so changing it makes the
// volumes already written unreadable here.
const QByteArray Magic = QByteArrayLiteral("FATURAMENTO-VOLUME 1");
// Data is hashed and copied in pieces of this size, so memory use does not grow with the archive.
// It also sizes a buffer on the stack in read.
constexpr qint64 ChunkSize = 64 * 1024;
// Room a restore leaves free beyond the unpacked entries (and a twentieth of their size).
constexpr qint64 RestoreMargin = 16 * 1024 * 1024;
// 2^50 bytes. read holds the sum of all entries to it, not just each one, which keeps the later
// size arithmetic far below the limit of qint64.
constexpr qint64 MaxEntrySize = qint64(1) << 50;

// Lets every early return free the libarchive handle. archive_free serves readers and writers
// alike, but its result is dropped here, so pack closes its archive explicitly first.
struct ArchiveDeleter
{
    void operator()(archive *a) const
    {
        if (a)
            archive_free(a);
    }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;

QString nativePath(const QString &p) { return QDir::toNativeSeparators(p); }

// Gives -1 when the file system cannot tell. The callers take that differently: writeStream treats
// it as no room, while read skips its space check.
qint64 roomIn(const Media &media, const QString &folder)
{
    if (media.freeSpace)
        return media.freeSpace(folder);
    QStorageInfo info(folder);
    return info.isValid() ? info.bytesAvailable() : -1;
}

// Hashes exactly `length` bytes starting at `from` and returns the digest in hex. `ok` turns false
// when the seek fails or the file ends early, and the digest must not be used then. A length of 0
// succeeds with the digest of no data. The file position moves, so callers seek before reading on.
QByteArray sha256OfFile(QFile &file, qint64 from, qint64 length, bool *ok)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = file.seek(from);
    qint64 left = length;
    while (*ok && left > 0) {
        const QByteArray chunk = file.read(qMin(left, ChunkSize));
        if (chunk.isEmpty()) {
            *ok = false;
            break;
        }
        hash.addData(chunk);
        left -= chunk.size();
    }
    return hash.result().toHex();
}

// Packs the members into one tar file.
CareResult pack(const QList<ArchiveMember> &members, const QString &tarPath)
{
    ArchivePtr a(archive_write_new());
    // Restricted pax writes plain ustar headers and adds pax records only for what those cannot
    // hold, such as very long names or very large files.
    archive_write_set_format_pax_restricted(a.get());
    if (archive_write_open_filename(a.get(), QFile::encodeName(tarPath).constData()) != ARCHIVE_OK)
        return CareResult::failure(Kind::Unreadable,
                                   QStringLiteral("Não foi possível criar o arquivo temporário da cópia."));
    QSet<QString> seen;
    for (const ArchiveMember &m : members) {
        // read applies the same name test and also refuses repeats, so a name it would turn away
        // is caught while the copy is being made, not when it is needed.
        if (!isPlainEntryName(m.name) || seen.contains(m.name))
            return CareResult::failure(Kind::BadEntry,
                                       QStringLiteral("Nome de arquivo não permitido na cópia: %1").arg(m.name));
        seen.insert(m.name);
        QFile in(m.path);
        if (!in.open(QIODevice::ReadOnly))
            return CareResult::failure(Kind::Unreadable, QStringLiteral("Não foi possível ler %1: %2")
                                                             .arg(nativePath(m.path), in.errorString()));
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(),
                                                                       &archive_entry_free);
        const QByteArray name = m.name.toUtf8();
        archive_entry_set_pathname_utf8(e.get(), name.constData());
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0644);
        // A tar header comes before its data, so the size is fixed here. A file that shrinks while
        // being copied ends in Unreadable; bytes added once the loop below has begun are left out.
        archive_entry_set_size(e.get(), in.size());
        archive_entry_set_mtime(e.get(), QFileInfo(in).lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK)
            return CareResult::failure(Kind::Failed, QString::fromUtf8(archive_error_string(a.get())));
        qint64 left = in.size();
        while (left > 0) {
            const QByteArray chunk = in.read(qMin(left, ChunkSize));
            if (chunk.isEmpty())
                return CareResult::failure(Kind::Unreadable, QStringLiteral("Não foi possível ler %1: %2")
                                                                 .arg(nativePath(m.path), in.errorString()));
            if (archive_write_data(a.get(), chunk.constData(), size_t(chunk.size())) != chunk.size())
                return CareResult::failure(Kind::Failed, QString::fromUtf8(archive_error_string(a.get())));
            left -= chunk.size();
        }
    }
    // Closing writes the end of the archive and what is still buffered, which can fail on a full
    // disk. Left to the deleter, that failure would go unnoticed.
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return CareResult::failure(Kind::Failed, QString::fromUtf8(archive_error_string(a.get())));
    return CareResult::success();
}

// name, id, totalSha and totalSize are the same in all volumes of one copy; the other fields
// change from volume to volume. sha covers this volume's data without its header, totalSha the
// joined data of all volumes.
struct VolumeHeader
{
    QString name;
    QString id;
    int volume = 0;
    bool last = false;
    qint64 size = 0;
    QByteArray sha;
    QByteArray totalSha;
    qint64 totalSize = 0;
};

// Lines of key=value, filled up with newlines to HeaderSize so that the data starts at a fixed
// offset. parseHeader skips the empty lines this makes.
QByteArray headerBytes(const VolumeHeader &h)
{
    QByteArray out = Magic + '\n';
    out += "name=" + h.name.toUtf8() + '\n';
    out += "id=" + h.id.toUtf8() + '\n';
    out += "volume=" + QByteArray::number(h.volume) + '\n';
    out += "last=" + QByteArray(h.last ? "1" : "0") + '\n';
    out += "size=" + QByteArray::number(h.size) + '\n';
    out += "sha256=" + h.sha + '\n';
    out += "total-size=" + QByteArray::number(h.totalSize) + '\n';
    out += "total-sha256=" + h.totalSha + '\n';
    out.append(VolumeArchive::HeaderSize - out.size(), '\n');
    return out;
}

// Unknown keys are passed over without being counted. `h` may be partly filled when the result is
// false, so it must not be used then.
bool parseHeader(const QByteArray &bytes, VolumeHeader *h)
{
    if (bytes.size() != VolumeArchive::HeaderSize)
        return false;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != Magic)
        return false;
    bool okVolume = false, okSize = false, okTotal = false;
    int fieldsSeen = 0;
    for (const QByteArray &line : lines.mid(1)) {
        if (line.isEmpty())
            continue;
        // Only the first '=' divides, so a value may contain more of them. A line without one, or
        // with nothing before it, refuses the header.
        const int eq = line.indexOf('=');
        if (eq <= 0)
            return false;
        const QByteArray key = line.left(eq), value = line.mid(eq + 1);
        ++fieldsSeen;
        if (key == "name")
            h->name = QString::fromUtf8(value);
        else if (key == "id")
            h->id = QString::fromUtf8(value);
        else if (key == "volume")
            h->volume = value.toInt(&okVolume);
        else if (key == "last")
            h->last = value == "1";
        else if (key == "size")
            h->size = value.toLongLong(&okSize);
        else if (key == "sha256")
            h->sha = value;
        else if (key == "total-size")
            h->totalSize = value.toLongLong(&okTotal);
        else if (key == "total-sha256")
            h->totalSha = value;
        else
            --fieldsSeen;
    }
    // Eight recognised lines are required and the numbers must parse. A SHA-256 digest is 32
    // bytes, hence 64 hex digits. Volume numbers start at 1, but a data size of 0 is allowed.
    return fieldsSeen == 8 && okVolume && okSize && okTotal && h->volume > 0 && h->size >= 0
           && h->sha.size() == 64 && h->totalSha.size() == 64;
}

// Removes files, hidden ones included, and leaves subfolders, which read does not create. It does
// not tell read's output from files that were there before, which is why the folder must start out
// empty.
void removeFolderContents(const QString &folder)
{
    QDir dir(folder);
    for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(f);
}

} // namespace

bool isPlainEntryName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.size() > 255)
        return false;
    // A colon is refused because on Windows it can introduce a drive or an alternate data stream.
    // Both slashes are refused on every platform, so the verdict does not depend on where the copy
    // was made.
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString volumeFileName(const QString &base, int volume)
{
    // Three digits is a minimum width: volume 7 of "dados" gives "dados.007" and volume 1000 gives
    // "dados.1000".
    return QStringLiteral("%1.%2").arg(base).arg(volume, 3, 10, QLatin1Char('0'));
}

CareResult VolumeArchive::write(const QString &base, const QList<ArchiveMember> &members,
                                const QString &targetFolder, const Media &media, int *volumesWritten)
{
    if (volumesWritten)
        *volumesWritten = 0;
    // The folder and the tar in it are deleted when `work` goes out of scope, so it has to live
    // until writeStream returns.
    QTemporaryDir work;
    if (!work.isValid())
        return CareResult::failure(Kind::Failed, QStringLiteral("Não foi possível criar uma pasta temporária."));
    const QString tarPath = work.filePath(QStringLiteral("copia.tar"));
    if (CareResult r = pack(members, tarPath); !r.ok())
        return r;
    return writeStream(base, tarPath, targetFolder, media, volumesWritten);
}

CareResult VolumeArchive::writeStream(const QString &base, const QString &tarPath, const QString &targetFolder,
                                      const Media &media, int *volumesWritten)
{
    if (volumesWritten)
        *volumesWritten = 0;
    QFile tar(tarPath);
    if (!tar.open(QIODevice::ReadOnly))
        return CareResult::failure(Kind::Unreadable, tar.errorString());
    const qint64 total = tar.size();
    bool readOk = false;
    const QByteArray totalSha = sha256OfFile(tar, 0, total, &readOk);
    if (!readOk)
        return CareResult::failure(Kind::Unreadable, tar.errorString());

    VolumeHeader h;
    h.name = base;
    // New for each run, so read can tell the volumes of two copies apart even when their data is
    // identical.
    h.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    h.totalSha = totalSha;
    h.totalSize = total;

    // Every volume is written under a temporary name; the earlier copy of the same name is
    // replaced only once the whole new copy is written and read back sound, so a cancel or a
    // failure half-way leaves it as it was.
    struct Written
    {
        QString temporary, final;
        qint64 size;
        QByteArray sha;
    };
    QList<Written> written;
    // Declared after `written`, so it is destroyed while the list it refers to still exists. A
    // return before `keep` is set deletes the temporaries recorded so far; for one already renamed
    // the removal finds nothing.
    struct Cleanup
    {
        QList<Written> &files;
        bool keep = false;
        ~Cleanup()
        {
            if (!keep)
                for (const Written &w : files)
                    QFile::remove(w.temporary);
        }
    } cleanup{written};

    QString folder = targetFolder;
    qint64 offset = 0;
    for (int volume = 1;; ++volume) {
        // The first volume goes to the folder given by the caller. From the second on, a missing
        // callback counts as a cancel, just like an empty answer.
        if (volume > 1) {
            folder = media.nextMedium ? media.nextMedium(volume) : QString();
            if (folder.isEmpty())
                return CareResult::failure(Kind::Cancelled, QStringLiteral("Cópia cancelada: faltou a mídia número %1; "
                                                                           "a cópia anterior ficou como estava.")
                                                                .arg(volume));
        }
        if (!QFileInfo(folder).isDir())
            return CareResult::failure(Kind::Unreadable, QStringLiteral("A pasta %1 não está acessível.")
                                                             .arg(nativePath(folder)));
        // The header's share is taken off first. With 1,000,000 bytes to store and 600,512 free,
        // volume 1 takes 600,000 and is not the last; volume 2, with the same room, takes the
        // other 400,000 and is. An empty stream still gives one volume, of size 0.
        const qint64 room = roomIn(media, folder) - HeaderSize;
        const qint64 remaining = total - offset;
        if (room <= 0)
            return CareResult::failure(Kind::NoRoom, QStringLiteral("Não há espaço suficiente em %1.")
                                                         .arg(nativePath(folder)));
        h.volume = volume;
        h.size = qMin(room, remaining);
        h.last = h.size == remaining;
        h.sha = sha256OfFile(tar, offset, h.size, &readOk);
        if (!readOk)
            return CareResult::failure(Kind::Unreadable, tar.errorString());

        const QString finalPath = QDir(folder).filePath(volumeFileName(base, volume));
        QFile out(finalPath + QStringLiteral(".tmp"));
        // The partial file is removed first, so the space it took counts as free again. If the
        // volume would still not fit, the reason is NoRoom; otherwise it is another error, shown
        // with its detail.
        auto writeFailed = [&](const QString &detail) {
            out.close();
            out.remove();
            if (roomIn(media, folder) < h.size + HeaderSize)
                return CareResult::failure(Kind::NoRoom, QStringLiteral("Não há espaço suficiente em %1.")
                                                             .arg(nativePath(folder)));
            return CareResult::failure(Kind::Unreadable, QStringLiteral("Não foi possível gravar %1: %2")
                                                             .arg(nativePath(finalPath), detail));
        };
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return writeFailed(fileErrorText(out));
        // Recorded as soon as the file is open, so a later return that bypasses writeFailed, such
        // as a failed read of the tar, still has it removed.
        written.append({out.fileName(), finalPath, h.size, h.sha});
        if (out.write(headerBytes(h)) != HeaderSize)
            return writeFailed(fileErrorText(out));
        // Hashing this slice has moved the position to its end.
        tar.seek(offset);
        for (qint64 left = h.size; left > 0;) {
            const QByteArray chunk = tar.read(qMin(left, ChunkSize));
            if (chunk.isEmpty())
                return CareResult::failure(Kind::Unreadable, tar.errorString());
            if (out.write(chunk) != chunk.size())
                return writeFailed(fileErrorText(out));
            left -= chunk.size();
        }
        // Writes are buffered, so a full medium may show only here; close returns no result to
        // test.
        if (!out.flush())
            return writeFailed(fileErrorText(out));
        out.close();
        offset += h.size;
        if (h.last)
            break;
    }

    // Read back what landed on the media before anything of the earlier copy goes.
    for (const Written &w : std::as_const(written)) {
        QFile in(w.temporary);
        bool ok = in.open(QIODevice::ReadOnly) && in.size() == HeaderSize + w.size;
        // readOk is tested after the call to its left has set it, so the order within this
        // condition matters.
        if (ok)
            ok = sha256OfFile(in, HeaderSize, w.size, &readOk) == w.sha && readOk;
        if (!ok)
            return CareResult::failure(Kind::Unreadable, QStringLiteral("O volume %1 gravado não confere; a cópia "
                                                                        "anterior ficou como estava.")
                                                             .arg(nativePath(w.final)));
    }
    // The first volume last: until it is in place, a restore finds the earlier copy's.
    for (qsizetype i = written.size() - 1; i >= 0; --i) {
        const Written &w = written[i];
        // QFile::rename does not overwrite an existing file, so the earlier volume has to go
        // first.
        QFile::remove(w.final);
        if (!QFile::rename(w.temporary, w.final))
            return CareResult::failure(Kind::Unreadable, QStringLiteral("Não foi possível gravar %1: não foi "
                                                                        "possível dar o nome final ao volume")
                                                             .arg(nativePath(w.final)));
    }
    if (volumesWritten)
        *volumesWritten = int(written.size());
    cleanup.keep = true;
    return CareResult::success();
}

CareResult VolumeArchive::read(const QString &base, const QString &sourceFolder, const Media &media,
                               const QStringList &allowedNames, const QString &extractFolder,
                               QStringList *extracted)
{
    if (extracted)
        extracted->clear();
    QTemporaryDir work;
    if (!work.isValid())
        return CareResult::failure(Kind::Failed, QStringLiteral("Não foi possível criar uma pasta temporária."));
    const QString tarPath = work.filePath(QStringLiteral("copia.tar"));
    QFile tar(tarPath);
    if (!tar.open(QIODevice::WriteOnly))
        return CareResult::failure(Kind::Unreadable, tar.errorString());

    // Runs over the data of all volumes in order, headers left out, to match what writeStream
    // hashed from the tar.
    QCryptographicHash whole(QCryptographicHash::Sha256);
    VolumeHeader first;
    QString folder = sourceFolder;
    for (int volume = 1;; ++volume) {
        if (volume > 1) {
            folder = media.nextMedium ? media.nextMedium(volume) : QString();
            if (folder.isEmpty())
                return CareResult::failure(Kind::Cancelled, QStringLiteral("Restauração cancelada: faltou a mídia número %1.")
                                                                .arg(volume));
        }
        const QString name = volumeFileName(base, volume);
        const QString path = QDir(folder).filePath(name);
        QFile in(path);
        if (!in.exists())
            return CareResult::failure(Kind::MissingVolume, QStringLiteral("O volume %1 não foi encontrado em %2.")
                                                                .arg(name, nativePath(folder)));
        if (!in.open(QIODevice::ReadOnly))
            return CareResult::failure(Kind::Unreadable, QStringLiteral("Não foi possível ler %1: %2")
                                                             .arg(nativePath(path), in.errorString()));
        VolumeHeader h;
        // Name and number must agree with those asked for, so a renamed volume is caught. The
        // length must match exactly: a header stating 400,000 data bytes needs a file of 400,512.
        // A file shorter than the header already fails in parseHeader.
        if (!parseHeader(in.read(HeaderSize), &h) || h.name != base || h.volume != volume
            || in.size() != HeaderSize + h.size)
            return CareResult::failure(Kind::Damaged, QStringLiteral("O volume %1 está danificado.").arg(name));
        // Volume 1 sets the identity that the later ones must share.
        if (volume == 1)
            first = h;
        else if (h.id != first.id || h.totalSha != first.totalSha)
            return CareResult::failure(Kind::Damaged, QStringLiteral("O volume %1 não pertence a esta cópia.")
                                                          .arg(name));
        QCryptographicHash part(QCryptographicHash::Sha256);
        for (qint64 left = h.size; left > 0;) {
            const QByteArray chunk = in.read(qMin(left, ChunkSize));
            if (chunk.isEmpty())
                return CareResult::failure(Kind::Unreadable, QStringLiteral("Não foi possível ler %1: %2")
                                                                 .arg(nativePath(path), in.errorString()));
            part.addData(chunk);
            whole.addData(chunk);
            if (tar.write(chunk) != chunk.size())
                return CareResult::failure(Kind::Unreadable, tar.errorString());
            left -= chunk.size();
        }
        if (part.result().toHex() != h.sha)
            return CareResult::failure(Kind::Checksum, QStringLiteral("A soma de verificação do volume %1 não confere.")
                                                           .arg(name));
        // The flag ends the copy, not the absence of a further file, so a volume with a higher
        // number in the folder is not looked at.
        if (h.last)
            break;
    }
    // Closed before it is measured and reopened by name, so that the buffered bytes have been
    // written out.
    tar.close();
    if (whole.result().toHex() != first.totalSha || tar.size() != first.totalSize)
        return CareResult::failure(Kind::Checksum,
                                   QStringLiteral("A soma de verificação da cópia %1 não confere.").arg(base));

    // Every volume is sound. Before anything is unpacked, the entries' declared sizes must
    // fit the target with room to spare: a few kilobytes of archive can declare gigabytes.
    qint64 declared = 0;
    {
        // A first pass over the headers, creating no files. The reader only moves forward, so the
        // unpacking below opens the tar again with a new one.
        ArchivePtr a(archive_read_new());
        archive_read_support_format_tar(a.get());
        if (archive_read_open_filename(a.get(), QFile::encodeName(tarPath).constData(), 10240) != ARCHIVE_OK)
            return CareResult::failure(Kind::Damaged, QString::fromUtf8(archive_error_string(a.get())));
        for (;;) {
            archive_entry *e = nullptr;
            const int rc = archive_read_next_header(a.get(), &e);
            if (rc == ARCHIVE_EOF)
                break;
            // Subtracting from the limit avoids an overflow that adding a huge size to `declared`
            // could cause. An entry without a stated size is refused because it could not be
            // counted.
            if (rc != ARCHIVE_OK || !archive_entry_size_is_set(e) || archive_entry_size(e) < 0
                || archive_entry_size(e) > MaxEntrySize - declared)
                return CareResult::failure(Kind::Damaged, QStringLiteral("A cópia %1 está danificada.").arg(base));
            declared += archive_entry_size(e);
        }
    }
    const qint64 room = roomIn(media, extractFolder);
    // A negative room means unknown and lets the restore go on. For 100 MiB declared, the
    // twentieth adds 5 and the margin 16, so 121 MB are needed.
    if (room >= 0 && room < declared + declared / 20 + RestoreMargin)
        return CareResult::failure(Kind::NoRoom,
                                   QStringLiteral("Não há espaço suficiente em %1 para restaurar a cópia %2 "
                                                  "(são necessários %3 MB).")
                                       .arg(nativePath(extractFolder), base)
                                       .arg((declared + declared / 20 + RestoreMargin) / (1024 * 1024)));

    ArchivePtr a(archive_read_new());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(tarPath).constData(), 10240) != ARCHIVE_OK)
        return CareResult::failure(Kind::Damaged, QString::fromUtf8(archive_error_string(a.get())));
    QSet<QString> seen;
    QStringList names;
    // From here on files may already have been created, so failures return through this, which
    // empties the folder first.
    auto refuse = [&](Kind k, const QString &text) {
        removeFolderContents(extractFolder);
        return CareResult::failure(k, text);
    };
    for (;;) {
        archive_entry *e = nullptr;
        const int rc = archive_read_next_header(a.get(), &e);
        if (rc == ARCHIVE_EOF)
            break;
        if (rc != ARCHIVE_OK)
            return refuse(Kind::Damaged, QStringLiteral("A cópia %1 está danificada.").arg(base));
        // Null when the name cannot be given as UTF-8; the empty string then fails the name test.
        const char *raw = archive_entry_pathname_utf8(e);
        const QString entry = raw ? QString::fromUtf8(raw) : QString();
        // Links are tested besides the type because libarchive can report a hard link as a regular
        // file. Names must match `allowedNames` exactly, case included, and `seen` keeps a second
        // entry from overwriting the first.
        if (!isPlainEntryName(entry) || archive_entry_filetype(e) != AE_IFREG || archive_entry_hardlink(e)
            || archive_entry_symlink(e) || !allowedNames.contains(entry) || seen.contains(entry))
            return refuse(Kind::BadEntry,
                          QStringLiteral("A cópia contém um arquivo que não pertence à pasta: %1").arg(entry));
        seen.insert(entry);
        QFile out(QDir(extractFolder).filePath(entry));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return refuse(Kind::Unreadable, QStringLiteral("Não foi possível gravar %1: %2")
                                                .arg(nativePath(out.fileName()), fileErrorText(out)));
        char buffer[ChunkSize];
        // Never more than the entry declared, whatever its data turns out to hold.
        qint64 left = archive_entry_size(e);
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
            if (n == 0)
                break;
            // Tested before the write, so bytes beyond the declared size do not reach the disk.
            if (n < 0 || n > left)
                return refuse(Kind::Damaged, QStringLiteral("A cópia %1 está danificada.").arg(base));
            left -= n;
            if (out.write(buffer, n) != n)
                return refuse(Kind::Unreadable, QStringLiteral("Não foi possível gravar %1: %2")
                                                    .arg(nativePath(out.fileName()), fileErrorText(out)));
        }
        names << entry;
    }
    // Filled only when everything is unpacked; after a failure the list stays empty, as cleared at
    // the start.
    if (extracted)
        *extracted = names;
    return CareResult::success();
}

} // namespace fat::datacare
