// A new firm's first invoice on its pre-printed form: a fresh installation, as the first start
// makes it, comes with its print parameters; the firm chooses its form in partnota, and the
// invoice prints on that form to a queue that writes a file. Nothing is written to the
// print parameters but through the window.
#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "invoices_out/printinvoice.h"
#include "invoices_out/printlayouts.h"
#include "invoices_out/printpartnota.h"
#include "printing/printjob.h"
#include "support/testsupport.h"
#include "support/windowtest.h"
#include "ui/session.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include <cups/cups.h>

using namespace fat;
using fattest::readFile;

class TestFreshPrint : public QObject
{
    Q_OBJECT
private slots:
    void freshInstallationPrintsOnTheChosenForm()
    {
        fattest::WindowTestEnv env;
        // What the installation brings: one record, a form that holds its item lines.
        const QList<data::Row> installed = env.rows(QStringLiteral("fatura.partnota"));
        QCOMPARE(installed.size(), 1);
        QCOMPARE(installed[0].text(QStringLiteral("cliente")), QStringLiteral("zambrelito"));
        QVERIFY(installed[0].decimal(QStringLiteral("nproduto")).toInteger()
                <= invoices_out::formItemRows(QStringLiteral("zambrelito")));

        // What the firm types: its company, a customer, a nature and the invoice.
        env.insert(QStringLiteral("geral.empresa"), {{"numero", "  1"}, {"razao", "Comércio Novo Ltda"}});
        ui::Session::instance().selectCompany(QStringLiteral("  1"));
        documents::Invoice inv;
        inv.nota = documents::newNota(QStringLiteral("  1"), documents::Saida, QStringLiteral("pnota"));
        inv.nota.nota = documents::alignedNumber(QStringLiteral("1001"));
        documents::Compnota line;
        line.item = QStringLiteral("A1");
        line.nomeitem = QStringLiteral("Parafuso");
        line.qtde = Decimal(2);
        inv.lines << line;
        QVERIFY(documents::InvoiceStore(env.db()).save(inv).ok());

        // The firm chooses its form, among the layouts the program holds.
        auto *w = new invoices_out::Partnota;
        QVERIFY(fattest::showActive(w));
        QComboBox *form = w->cliente();
        QCOMPARE(form->count(), invoices_out::Partnota::formFirms().size());
        QCOMPARE(form->currentText(), QStringLiteral("zambrelito"));
        QVERIFY(!form->isEditable());
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("AlterarSalvar")), Qt::LeftButton);
        QVERIFY(form->isEnabled());
        form->setCurrentIndex(form->findData(QStringLiteral("lumbrena")));
        w->nproduto()->setValue(invoices_out::formItemRows(QStringLiteral("lumbrena")));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("AlterarSalvar")), Qt::LeftButton);
        QVERIFY2(!w->alterando(), qPrintable(env.messages().lastText()));
        delete w;
        QCOMPARE(env.rows(QStringLiteral("fatura.partnota")).size(), 1);
        QCOMPARE(invoices_out::printParameters(env.db()).cliente, QStringLiteral("lumbrena"));

        // To a queue that writes a file: the test print server's when there is one.
        const QString server = qEnvironmentVariable("FATURAMENTO_TEST_CUPS");
        const QString queue = qEnvironmentVariable("FATURAMENTO_TEST_CUPS_QUEUE");
        QString output = qEnvironmentVariable("FATURAMENTO_TEST_CUPS_OUTPUT");
        std::unique_ptr<printing::FileSink> file;
        if (!server.isEmpty() && !queue.isEmpty() && !output.isEmpty()) {
            QSettings ini(QDir(env.db().installation().programFolder()).filePath(QStringLiteral("impressao.ini")),
                          QSettings::IniFormat);
            ini.setValue(QStringLiteral("formulario/fila"), queue);
            ini.sync();
            cupsSetServer(server.toUtf8().constData());
            QFile::remove(output);
        } else {
            output = QDir(env.root()).filePath(QStringLiteral("fila.prn"));
            file = std::make_unique<printing::FileSink>(output);
            printing::installFormSink(file.get());
        }
        env.messages().fallback = ui::Messages::Answer::Yes;
        const invoices_out::InvoicePrinter::Outcome out =
            invoices_out::InvoicePrinter(env.db()).formcontinuo(documents::InvoiceKey::of(inv.nota));
        printing::installFormSink(nullptr);
        cupsSetServer(nullptr);
        QCOMPARE(out, invoices_out::InvoicePrinter::Outcome::Issued);

        const std::optional<invoices_out::PrintInput> in =
            invoices_out::loadPrintInput(env.db(), documents::InvoiceKey::of(inv.nota));
        QVERIFY(in);
        const invoices_out::LayoutResult expected = invoices_out::runFormLayout(QStringLiteral("lumbrena_comprimido"), *in);
        QVERIFY2(expected.ok(), qPrintable(expected.refusal));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(output), 20000);
        QCOMPARE(readFile(output), expected.jobs.first().bytes());
        QVERIFY(fattest::formJobBytesFault(expected.jobs.first()).isEmpty());
        QVERIFY(documents::InvoiceStore(env.db()).header(documents::InvoiceKey::of(inv.nota))->impressa);
    }
};

FAT_WINDOW_TEST_MAIN(TestFreshPrint)
#include "tst_freshprint.moc"
