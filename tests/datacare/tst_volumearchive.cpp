/*
 * Writes archives split over numbered volumes, reads them back, and checks that a bad volume or
 * entry leaves nothing unpacked. init() makes three source files with known bytes and two empty
 * medium folders; write() goes from members_ to volumes in target_ and second_, and read() unpacks
 * into a separate folder, where checkExtracted() compares names and bytes with contents_. Media
 * supplies the free space and the next folder, so a full or refused medium needs no real disk.
 * Entries that the normal writer would not produce go in as a finished tar through writeStream().
 */
#include "shell/datacare/volumearchive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>

using namespace fat::datacare;
using Kind = CareResult::Kind;

namespace {

// A fixed seed gives the same bytes on each run. Random bytes hardly shrink under compression, so
// 150000 of them overflow a small first medium even if the stream is compressed.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char &c : b)
        c = char(gen.bounded(256));
    return b;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, the same as a file of no bytes, so a caller that
// must tell them apart has to check existence too.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Entry
{
    Entry() = default;
    // Not explicit, so the test tables can write an entry as just {"fatura.db"}, which means a
    // regular file with no link target.
    Entry(const char *n, int t = AE_IFREG, const char *link = "") : name(n), type(t), target(link) {}
    QByteArray name;
    int type = AE_IFREG;
    QByteArray target; // symlink target
};

// A tar stream built by hand, for entries our writer would never produce.
QString handMadeTar(const QString &folder, const QList<Entry> &entries)
{
    const QString path = QDir(folder).filePath(QStringLiteral("feito.tar"));
    archive *a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open_filename(a, QFile::encodeName(path).constData());
    for (const Entry &e : entries) {
        archive_entry *ae = archive_entry_new();
        archive_entry_set_pathname(ae, e.name.constData());
        archive_entry_set_filetype(ae, e.type);
        archive_entry_set_perm(ae, 0644);
        if (e.type == AE_IFLNK)
            archive_entry_set_symlink(ae, e.target.constData());
        // Only regular files carry data, the eight bytes of "conteudo". The size has to be set
        // before archive_write_header(), because a tar header precedes the data and states its
        // length.
        const QByteArray data = e.type == AE_IFREG ? QByteArray("conteudo") : QByteArray();
        archive_entry_set_size(ae, data.size());
        archive_write_header(a, ae);
        if (!data.isEmpty())
            archive_write_data(a, data.constData(), data.size());
        archive_entry_free(ae);
    }
    archive_write_close(a);
    archive_write_free(a);
    return path;
}

// A tar holding one sparse entry: `declared` bytes long, of which only 4 KiB are data.
QString sparseTar(const QString &folder, qint64 declared)
{
    const QString path = QDir(folder).filePath(QStringLiteral("esparso.tar"));
    archive *a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open_filename(a, QFile::encodeName(path).constData());
    archive_entry *ae = archive_entry_new();
    archive_entry_set_pathname(ae, "fatura.db");
    archive_entry_set_filetype(ae, AE_IFREG);
    archive_entry_set_perm(ae, 0644);
    archive_entry_set_size(ae, declared);
    // The map says that data sits at offset 0 for 4096 bytes; the rest up to `declared` is a hole,
    // which takes no room in the tar.
    archive_entry_sparse_add_entry(ae, 0, 4096);
    archive_write_header(a, ae);
    const QByteArray data(4096, 'x');
    archive_write_data(a, data.constData(), data.size());
    archive_entry_free(ae);
    archive_write_close(a);
    archive_write_free(a);
    return path;
}

} // namespace

// The macro has to stand at global scope, after the unnamed namespace closes, and lets a QList of
// Entry travel through a QTest column.
Q_DECLARE_METATYPE(Entry)

class TestVolumeArchive : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp_;
    QString src_, target_, second_;
    QList<ArchiveMember> members_;
    QHash<QString, QByteArray> contents_;

    // Runs before each test and data row, so a test may rewrite a source or rename a member
    // without affecting the next. The lists are cleared first because the object outlives a single
    // test.
    void makeSources()
    {
        src_ = tmp_.filePath(QStringLiteral("origem"));
        QDir().mkpath(src_);
        members_.clear();
        contents_.clear();
        // Together 180001 bytes, with an empty file in the middle to cover an entry without data.
        const QList<QPair<QString, int>> files = {{QStringLiteral("fatura.db"), 150000},
                                                  {QStringLiteral("vazio.db"), 0},
                                                  {QStringLiteral("geral.db"), 30001}};
        quint32 seed = 1;
        for (const auto &[name, size] : files) {
            const QByteArray bytes = randomBytes(size, seed++);
            writeFile(QDir(src_).filePath(name), bytes);
            members_.append({name, QDir(src_).filePath(name)});
            contents_.insert(name, bytes);
        }
    }

    QStringList allowed() const { return contents_.keys(); }

    QString freshFolder(const QString &name)
    {
        const QString p = tmp_.filePath(name);
        // tmp_ lasts as long as the test object; leftovers of an earlier test would upset the
        // checks for an empty folder.
        QDir(p).removeRecursively();
        QDir().mkpath(p);
        return p;
    }

    // Room for `firstRoom` bytes on the first medium, plenty on the others.
    Media splitMedia(qint64 firstRoom, int *asked = nullptr)
    {
        Media m;
        m.freeSpace = [this, firstRoom](const QString &folder) -> qint64 {
            // target_ is read when the lambda is called, not when it is made, so a test that
            // changes target_ in between also moves the limit. The other folders report 1 TiB.
            return folder == target_ ? firstRoom : qint64(1) << 40;
        };
        m.nextMedium = [this, asked](int) {
            if (asked)
                ++*asked;
            return second_;
        };
        return m;
    }

    void checkExtracted(const QString &folder)
    {
        QDir dir(folder);
        QStringList expected = contents_.keys();
        // The keys of a QHash come in no fixed order, so they are sorted to match the listing. The
        // listing is compared first because readFile() returns empty bytes for a missing file,
        // which would pass for vazio.db.
        expected.sort();
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name), expected);
        for (auto it = contents_.cbegin(); it != contents_.cend(); ++it)
            QCOMPARE(readFile(dir.filePath(it.key())), it.value());
    }

private slots:
    void init()
    {
        QVERIFY(tmp_.isValid());
        makeSources();
        target_ = freshFolder(QStringLiteral("destino"));
        second_ = freshFolder(QStringLiteral("segundo"));
    }

    void plainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("file") << "fatura.db" << true;
        QTest::newRow("dotfile") << ".lock" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dotdot") << ".." << false;
        QTest::newRow("parent path") << "../fatura.db" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("subfolder") << "dados/fatura.db" << false;
        QTest::newRow("backslash") << "..\\fatura.db" << false;
        QTest::newRow("drive") << "C:fatura.db" << false;
        QTest::newRow("control") << QStringLiteral("a\nb") << false;
    }
    void plainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainEntryName(name), plain);
    }

    void roundTripOneVolume()
    {
        int volumes = 0;
        Media media;
        // Aborts the program if either write() or read() asks for a second volume; freeSpace stays
        // unset.
        media.nextMedium = [](int) -> QString {
            qFatal("no further medium expected");
            return {};
        };
        const CareResult w = VolumeArchive::write(QStringLiteral("dados"), members_, target_, media, &volumes);
        QVERIFY2(w.ok(), qPrintable(w.message));
        QCOMPARE(volumes, 1);
        QCOMPARE(QDir(target_).entryList(QDir::Files), QStringList{QStringLiteral("dados.001")});

        const QString out = freshFolder(QStringLiteral("saida"));
        QStringList extracted;
        const CareResult r = VolumeArchive::read(QStringLiteral("dados"), target_, media, allowed(), out, &extracted);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(extracted.size(), 3);
        checkExtracted(out);
    }

    void roundTripTwoVolumes()
    {
        int asked = 0, volumes = 0;
        // 180001 random bytes do not fit in 100000, so one change of medium is needed. The first
        // volume must come out at exactly the room given.
        const CareResult w = VolumeArchive::write(QStringLiteral("comum"), members_, target_,
                                                  splitMedia(100000, &asked), &volumes);
        QVERIFY2(w.ok(), qPrintable(w.message));
        QCOMPARE(volumes, 2);
        QCOMPARE(asked, 1);
        QCOMPARE(QFileInfo(QDir(target_).filePath("comum.001")).size(), qint64(100000));
        QVERIFY(QFile::exists(QDir(second_).filePath("comum.002")));

        const QString out = freshFolder(QStringLiteral("saida"));
        // The zero room applies to target_, which is only read here; unpacking goes to `out`,
        // where the same Media reports plenty.
        const CareResult r = VolumeArchive::read(QStringLiteral("comum"), target_, splitMedia(0), allowed(), out);
        QVERIFY2(r.ok(), qPrintable(r.message));
        checkExtracted(out);
    }

    void noRoom()
    {
        Media m = splitMedia(0);
        const CareResult w = VolumeArchive::write(QStringLiteral("dados"), members_, target_, m);
        QCOMPARE(w.kind, Kind::NoRoom);
        QVERIFY(w.message.contains(QDir::toNativeSeparators(target_)));
        QVERIFY(QDir(target_).isEmpty());
    }

    // A new copy that stops half-way (medium refused, no room on the next one) leaves the
    // earlier copy in the folder whole and restorable, with no temporary volume behind.
    void unfinishedCopyKeepsTheEarlierOne_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        QTest::newRow("second medium cancelled") << "cancel" << int(Kind::Cancelled);
        QTest::newRow("second medium full") << "full" << int(Kind::NoRoom);
    }
    void unfinishedCopyKeepsTheEarlierOne()
    {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        QVERIFY(VolumeArchive::write(QStringLiteral("dados"), members_, target_, Media()).ok());
        const QByteArray earlier = readFile(QDir(target_).filePath("dados.001"));

        // Fresh bytes make the second copy differ from the first, so the comparison with `earlier`
        // would notice a replaced volume.
        writeFile(members_[0].path, randomBytes(150000, 77));
        Media m = splitMedia(50000);
        // An empty folder name from nextMedium counts as a cancellation. The other branch accepts
        // second_ but reports no room there.
        if (fault == u"cancel")
            m.nextMedium = [](int) { return QString(); };
        else
            m.freeSpace = [this](const QString &folder) -> qint64 { return folder == target_ ? 50000 : 0; };
        const CareResult r = VolumeArchive::write(QStringLiteral("dados"), members_, target_, m);
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(readFile(QDir(target_).filePath("dados.001")), earlier);
        QCOMPARE(QDir(target_).entryList(QDir::Files), QStringList{"dados.001"});
        QVERIFY(QDir(second_).isEmpty());

        // Brings the source file back in line with contents_. The restore does not depend on it:
        // the unpacked bytes come from the earlier volume.
        writeFile(members_[0].path, contents_.value(members_[0].name));
        const QString out = freshFolder(QStringLiteral("saida"));
        const CareResult back = VolumeArchive::read(QStringLiteral("dados"), target_, Media(), allowed(), out);
        QVERIFY2(back.ok(), qPrintable(back.message));
        checkExtracted(out);
    }

    // Faults of a two-volume archive: each is refused and nothing is unpacked.
    void refusedVolumes_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        QTest::newRow("flipped byte") << "flip" << int(Kind::Checksum);
        QTest::newRow("cut short") << "truncate" << int(Kind::Damaged);
        QTest::newRow("missing second") << "missing" << int(Kind::MissingVolume);
        QTest::newRow("second of another copy") << "foreign" << int(Kind::Damaged);
        QTest::newRow("not a volume") << "garbage" << int(Kind::Damaged);
    }
    void refusedVolumes()
    {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        QVERIFY(VolumeArchive::write(QStringLiteral("dados"), members_, target_, splitMedia(100000)).ok());
        const QString second = QDir(second_).filePath("dados.002");
        if (fault == u"flip") {
            QByteArray b = readFile(second);
            // Flips one bit in the middle and keeps the length, so only the content can give the
            // fault away, hence Checksum and not Damaged.
            b[b.size() / 2] = char(b[b.size() / 2] ^ 0x40);
            writeFile(second, b);
        } else if (fault == u"truncate") {
            QFile f(second);
            QVERIFY(f.resize(f.size() - 10));
        } else if (fault == u"missing") {
            QVERIFY(QFile::remove(second));
        } else if (fault == u"foreign") {
            // Makes a valid second volume of a different archive. target_ points at another folder
            // for a moment so that the 100000 limit applies there, and second_ receives a
            // dados.002 that replaces the right one. Swapping two names makes the stream differ.
            const QString other = freshFolder(QStringLiteral("outra"));
            const QString saved = target_;
            target_ = other;
            members_[0].name = QStringLiteral("geral.db");
            members_[2].name = QStringLiteral("fatura.db");
            QVERIFY(VolumeArchive::write(QStringLiteral("dados"), members_, other, splitMedia(100000)).ok());
            target_ = saved;
        } else if (fault == u"garbage") {
            writeFile(second, randomBytes(5000, 99));
        }
        const QString out = freshFolder(QStringLiteral("saida"));
        const CareResult r = VolumeArchive::read(QStringLiteral("dados"), target_, splitMedia(0), allowed(), out);
        QCOMPARE(int(r.kind), kind);
        QVERIFY(!r.message.isEmpty());
        // The first volume is intact in these cases, so the fault in the second has to be found
        // before unpacking starts.
        QVERIFY(QDir(out).isEmpty());
    }

    // A small archive whose entry declares 2 GiB is refused before a byte is unpacked when
    // the target has less room than that; with room, no more than the declared size lands.
    void declaredSizeBoundsTheRestore()
    {
        const qint64 big = qint64(2) << 30;
        const QString tar = sparseTar(tmp_.path(), big);
        QVERIFY2(QFileInfo(tar).size() < 64 * 1024, "the crafted archive should be small");
        QVERIFY(VolumeArchive::writeStream(QStringLiteral("dados"), tar, target_, Media()).ok());
        const QString out = freshFolder(QStringLiteral("saida"));
        QStringList asked;
        Media m;
        m.freeSpace = [&](const QString &folder) -> qint64 {
            asked << folder;
            return qint64(1) << 30;
        };
        const CareResult r = VolumeArchive::read(QStringLiteral("dados"), target_, m, allowed(), out);
        QCOMPARE(r.kind, Kind::NoRoom);
        QVERIFY2(r.message.contains(QDir::toNativeSeparators(out)), qPrintable(r.message));
        // Proves that the room was asked for the restore folder and not only for the medium.
        QVERIFY(asked.contains(out));
        QVERIFY(QDir(out).isEmpty());

        // Just the declared size with too small a margin is refused as well.
        m.freeSpace = [&](const QString &) -> qint64 { return big + 1; };
        QCOMPARE(VolumeArchive::read(QStringLiteral("dados"), target_, m, allowed(), out).kind, Kind::NoRoom);
        QVERIFY(QDir(out).isEmpty());
    }

    void refusedEntries_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QString>("named");
        // The good first entry shows that a later bad one also keeps the earlier ones from
        // landing.
        QTest::newRow("parent") << QList<Entry>{{"fatura.db"}, {"../fatura.db"}} << "../fatura.db";
        QTest::newRow("dotdot alone") << QList<Entry>{{".."}} << "..";
        QTest::newRow("subfolder") << QList<Entry>{{"x/fatura.db"}} << "x/fatura.db";
        QTest::newRow("absolute") << QList<Entry>{{"/tmp/fatura.db"}} << "/tmp/fatura.db";
        QTest::newRow("unknown file") << QList<Entry>{{"fatura.db"}, {"outro.exe"}} << "outro.exe";
        QTest::newRow("twice") << QList<Entry>{{"fatura.db"}, {"fatura.db"}} << "fatura.db";
        // The name is an allowed one here and in the folder row, so the refusal has to come from
        // the entry type.
        QTest::newRow("symlink") << QList<Entry>{{"geral.db", AE_IFLNK, "/etc/passwd"}} << "geral.db";
        QTest::newRow("folder") << QList<Entry>{{"fatura.db", AE_IFDIR}} << "fatura.db";
    }
    void refusedEntries()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QString, named);
        const QString tar = handMadeTar(tmp_.path(), entries);
        QVERIFY(VolumeArchive::writeStream(QStringLiteral("dados"), tar, target_, Media()).ok());
        const QString out = freshFolder(QStringLiteral("saida"));
        const CareResult r = VolumeArchive::read(QStringLiteral("dados"), target_, Media(), allowed(), out);
        QCOMPARE(r.kind, Kind::BadEntry);
        QVERIFY2(r.message.contains(named), qPrintable(r.message));
        QVERIFY(QDir(out).isEmpty());
        // From `out`, "../fatura.db" would resolve to this path beside it, which the check on
        // `out` alone would miss.
        QVERIFY(!QFile::exists(tmp_.filePath("fatura.db")));
    }
};

QTEST_GUILESS_MAIN(TestVolumeArchive)
#include "tst_volumearchive.moc"
