/*
 * Writes a file so that its name holds either the old content or the complete new one. open()
 * resolves the target and creates a temporary file in the same folder, writeData() fills it, and
 * commit() flushes, closes and renames it into place. error_ steers all of this: once it is set,
 * writes are refused and commit() ends by dropping the temporary file. cancel(), which close() and
 * the destructor also use, drops it too. The two text functions turn system and Qt errors into the
 * Portuguese reasons shown to the user.
 */
#include "core/safefile.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fat {

namespace {

std::atomic<int> g_faultError{0};
std::atomic<qint64> g_faultAfter{0};
// Numbers the temporary files of this process, so that two SafeFiles open on one target get
// different names.
std::atomic<int> g_counter{0};

} // namespace

QString systemErrorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário se esgotou");
#endif
    case EROFS:
        return QStringLiteral("o disco só permite leitura");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão para gravar nesta pasta");
    case ENOENT:
        return QStringLiteral("a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("o nome indicado é de uma pasta");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho máximo permitido");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("há arquivos abertos demais");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso");
    case ELOOP:
        return QStringLiteral("o caminho tem ligações simbólicas em círculo");
    case 0:
        return QStringLiteral("falha desconhecida");
    default:
        return QStringLiteral("erro do sistema nº %1").arg(error);
    }
}

QString fileErrorText(const QFileDevice &file)
{
    // The device keeps the system's text of the errno that failed it; read it back as that errno.
    static const int known[] = {ENOSPC, EDQUOT, EROFS, EACCES, EPERM, ENOENT, ENOTDIR, EISDIR, EFBIG,
                                EIO,    ENAMETOOLONG, EMFILE, ENFILE, EBUSY, ETXTBSY, ELOOP};
    const QString text = file.errorString();
    for (int e : known)
        if (text == QString::fromLocal8Bit(std::strerror(e)))
            return systemErrorText(e);
    // No errno text matched, so the device's error category gives a coarser reason.
    switch (file.error()) {
    case QFileDevice::NoError:
        return systemErrorText(0);
    case QFileDevice::OpenError:
        return QStringLiteral("o arquivo não pôde ser aberto");
    case QFileDevice::ReadError:
        return QStringLiteral("erro de leitura do arquivo");
    case QFileDevice::PermissionsError:
        return systemErrorText(EACCES);
    case QFileDevice::ResizeError:
        return QStringLiteral("o tamanho do arquivo não pôde ser mudado");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return QStringLiteral("o arquivo não pôde ser posto no lugar");
    case QFileDevice::RemoveError:
        return QStringLiteral("o arquivo não pôde ser apagado");
    default:
        return QStringLiteral("erro de gravação do arquivo");
    }
}

SafeFile::SafeFile(const QString &target) : target_(target) {}

SafeFile::~SafeFile()
{
    cancel();
}

void SafeFile::injectFaultForTests(int error, qint64 afterBytes)
{
    // The byte limit is stored before the error because open() reads the error first and looks at
    // the limit only when that error is not zero.
    g_faultAfter = afterBytes;
    g_faultError = error;
}

void SafeFile::fail(int error)
{
    // The first failure is the one reported; later ones are mostly its consequences. Zero becomes
    // EIO, since error_ == 0 means that nothing failed.
    if (error_ == 0)
        error_ = error ? error : EIO;
    setErrorString(failureText());
}

QString SafeFile::failureText() const
{
    QString text = QStringLiteral("O arquivo %1 não foi gravado: %2.")
                       .arg(QDir::toNativeSeparators(target_), systemErrorText(error_));
    if (replaces_)
        text += QStringLiteral(" O arquivo anterior com esse nome foi mantido.");
    return text;
}

bool SafeFile::open(OpenMode mode)
{
    // Append and read modes are refused because the temporary file starts empty and is opened for
    // writing only. Calling open() on a file already open lands here too, and the recorded error
    // then makes the write under way fail at commit().
    if (isOpen() || (mode & ~(WriteOnly | Truncate | Unbuffered)) || !(mode & WriteOnly)) {
        fail(EINVAL);
        return false;
    }
    error_ = 0;
    written_ = 0;
    replaces_ = false;
    if (target_.isEmpty()) {
        fail(ENOENT);
        return false;
    }
    // A link whose file is missing is not followed: exists() is false for it, so the later rename
    // replaces the link itself.
    QFileInfo info(target_);
    // A link to a file is written through, as the file it names.
    if (info.isSymLink() && info.exists())
        info = QFileInfo(info.canonicalFilePath());
    if (info.isDir()) {
        fail(EISDIR);
        return false;
    }
    // The temporary file shares the target's folder because rename() cannot move a file between
    // file systems.
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    const QString final = QDir(folder).filePath(name);
    struct stat st{};
    replaces_ = ::stat(QFile::encodeName(final).constData(), &st) == 0;
    // For "nota.pdf" in process 4321 with the counter at 0 the name is ".nota.pdf.4321.0.tmp".
    // O_EXCL refuses a name that exists, for instance one left by a process that ended early, and
    // the next round tries the next number. An error other than EEXIST would come back each time,
    // so it ends the loop at once.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = QDir(folder).filePath(QStringLiteral(".%1.%2.%3.tmp")
                                               .arg(name)
                                               .arg(::getpid())
                                               .arg(g_counter.fetch_add(1)));
        fd_ = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            fail(errno);
            temporary_.clear();
            return false;
        }
    }
    if (fd_ < 0) {
        fail(EEXIST);
        temporary_.clear();
        return false;
    }
    // The new file keeps the permissions of the one it replaces.
    if (replaces_)
        ::fchmod(fd_, st.st_mode & 07777);
    resolved_ = final;
    faultError_ = g_faultError;
    // -1 means no injected fault. The settings are copied here, so a later injectFaultForTests()
    // does not touch files already open.
    faultAfter_ = faultError_ ? g_faultAfter.load() : -1;
    // The device counts as open only once the temporary file exists, so a failed open() leaves
    // isOpen() as false.
    QIODevice::open(WriteOnly | Unbuffered);
    return true;
}

qint64 SafeFile::readData(char *, qint64)
{
    return -1;
}

qint64 SafeFile::writeData(const char *data, qint64 size)
{
    if (error_ || fd_ < 0)
        return -1;
    qint64 allowed = size;
    // An injected fault lets the bytes up to the limit through, as a filling disk does. With a
    // limit of 100, 80 bytes written and 50 more asked for, 20 are written and the call then
    // fails.
    if (faultAfter_ >= 0)
        allowed = qBound<qint64>(0, faultAfter_ - written_, size);
    qint64 done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(fd_, data + done, size_t(allowed - done));
        if (n < 0) {
            // A signal interrupted the call before any byte was written, so the same piece is
            // tried again. A short write is no error either: the loop carries on with the rest.
            if (errno == EINTR)
                continue;
            fail(errno);
            return -1;
        }
        done += n;
    }
    written_ += done;
    if (done < size) {
        fail(faultError_);
        return -1;
    }
    return size;
}

void SafeFile::dropTemporary()
{
    // Can be called repeatedly: fd_ and temporary_ are reset, so a second call neither closes nor
    // deletes anything.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
}

// Each step runs only while error_ is 0, and the order matters: renaming before the flush could
// leave the target's name on incomplete data after a crash. EINVAL and EROFS from fsync() are let
// pass, as they mean that the file does not support synchronising.
bool SafeFile::commit()
{
    if (!isOpen() || fd_ < 0) {
        fail(EBADF);
        return false;
    }
    // A disk that filled up may say so only when the data is flushed or the file closed.
    if (!error_ && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    if (!error_) {
        const int closed = ::close(fd_);
        // Reset even when close() fails: Linux has released the descriptor by then, and a second
        // close could hit a file opened since under the same number.
        fd_ = -1;
        if (closed != 0)
            fail(errno);
    }
    if (!error_ && ::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(resolved_).constData()) != 0)
        fail(errno);
    if (error_) {
        dropTemporary();
        // The base class is called by name because this class's own close() is a cancel.
        QIODevice::close();
        return false;
    }
    // The temporary name no longer exists after the rename; clearing it keeps the destructor's
    // cancel() from unlinking anything.
    temporary_.clear();
    // The rename itself reaches the disk with the folder's entry.
    const int dir = ::open(QFile::encodeName(QFileInfo(resolved_).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    // The target is already replaced at this point, so a folder that cannot be opened or flushed
    // does not turn the commit into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    QIODevice::close();
    return true;
}

void SafeFile::cancel()
{
    dropTemporary();
    if (isOpen())
        QIODevice::close();
}

bool SafeFile::writeAll(const QString &target, const QByteArray &bytes, QString *error)
{
    SafeFile file(target);
    // Stops at the first step that fails; the destructor of the local file then removes what is
    // left of the temporary one.
    const bool ok = file.open() && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.failureText();
    return ok;
}

} // namespace fat
