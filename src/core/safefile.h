#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

namespace fat {

// Why the system refused a write, in Portuguese ("não há espaço livre no disco"), from an
// errno value. Every writer of the program reports its failures through this one text.
QString systemErrorText(int error);
// The same for a failed QFile (or other file device), from the system's reason it kept.
QString fileErrorText(const QFileDevice &file);

// A file the program writes for the user (PDF, fiscal file, text listings, settings). The bytes
// go to a temporary file beside the target, which takes the target's place only when all of
// them were written and reached the disk; a failure anywhere (full disk, read-only folder,
// size limit) leaves the file of that name as it was and keeps the system's reason. Writes
// after the first failure are refused, so a writer that ignores write results (the PDF
// engine) still ends in a failed commit.
class SafeFile : public QIODevice
{
public:
    explicit SafeFile(const QString &target);
    ~SafeFile() override; // cancels what was not committed

    // Opens the temporary file; only WriteOnly is accepted.
    bool open(OpenMode mode = WriteOnly) override;
    // Flushes to disk and renames over the target. False, with failureText(), when any
    // write, the flush or the rename failed; the temporary file is then gone.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    // Closing without commit() is a cancel.
    void close() override { cancel(); }

    QString target() const { return target_; }
    bool failed() const { return error_ != 0; }
    // errno of the first failure (0: none).
    int systemError() const { return error_; }
    // "O arquivo <target> não foi gravado: <reason>.", saying so when a file of that name
    // was there before and is kept.
    QString failureText() const;

    // Writes `bytes` as one file; false with failureText() in `error`.
    static bool writeAll(const QString &target, const QByteArray &bytes, QString *error = nullptr);

    // Tests: every SafeFile opened from now on fails with `error` once `afterBytes` bytes were
    // written to it (error 0 turns it off), as a full disk would.
    static void injectFaultForTests(int error, qint64 afterBytes = 0);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void fail(int error);
    void dropTemporary();

    QString target_;
    QString temporary_;
    QString resolved_; // the file the rename replaces (a link's file)
    int fd_ = -1;
    int error_ = 0;
    bool replaces_ = false;
    qint64 written_ = 0;
    qint64 faultAfter_ = -1;
    int faultError_ = 0;
};

} // namespace fat
