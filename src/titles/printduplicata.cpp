/*
 * Turns a title and its customer into a print job by placing texts at fixed or table-given rows
 * and columns of a page. Each of the three layouts opens the job with titleJob, places its fields,
 * writes the amount in words and ends with close at its own last row. The pattern functions give
 * the fields their printed shape and are shared with the "Duplicat" report. The functions keep no
 * state and read no tables; the caller supplies the customer, the positions and the line sizes.
 */
#include "titles/printduplicata.h"

#include "core/extenso.h"
#include "core/text.h"
#include "data/table.h"
#include "printing/masks.h"

namespace fat::titles {

using documents::Title;
using printing::Letters;
using printing::PrintJob;

// PrintCustomer::fromRow pairs these names with its members by index, so adding, removing or
// moving a name needs the same change in its list of targets.
QStringList printCustomerFields()
{
    return {QStringLiteral("nome"),   QStringLiteral("fanta"),  QStringLiteral("logra"),  QStringLiteral("nume"),
            QStringLiteral("compl"),  QStringLiteral("cep"),    QStringLiteral("cida"),   QStringLiteral("esta"),
            QStringLiteral("cgc"),    QStringLiteral("insc"),   QStringLiteral("inscm"),  QStringLiteral("lograc"),
            QStringLiteral("numec"),  QStringLiteral("complc"), QStringLiteral("bairc"),  QStringLiteral("cidac"),
            QStringLiteral("estac"),  QStringLiteral("cepc")};
}

PrintCustomer PrintCustomer::fromRow(const data::Row &r)
{
    PrintCustomer c;
    // Set for any row, even one whose fields are all blank; a default-built customer keeps it
    // false.
    c.found = true;
    // 18 pointers for the 18 field names, in the same order; "compl", the fifth, fills
    // complemento. The loop runs to the number of names, so a name without a pointer here would
    // read past the array.
    QString *targets[] = {&c.nome,  &c.fanta, &c.logra,  &c.nume,   &c.complemento,  &c.cep,
                        &c.cida,  &c.esta,  &c.cgc,    &c.insc,   &c.inscm,  &c.lograc,
                        &c.numec, &c.complc, &c.bairc, &c.cidac,  &c.estac,  &c.cepc};
    const QStringList fields = printCustomerFields();
    for (int k = 0; k < fields.size(); ++k)
        *targets[k] = r.contains(fields.at(k)) ? r.text(fields.at(k)) : QString();
    return c;
}

QString moneyPattern(const Decimal &value)
{
    // The picture is written with a comma for thousands and a point for decimals, but the result
    // has the Brazilian marks: 1234.50 becomes 1.234,50, padded to 12 characters. Callers that put
    // it after other text trim it first.
    return printing::formatNumber(value, u"9,999,999.99", {.blankWhenZero = true});
}

QString percentPattern(const Decimal &value)
{
    return printing::formatNumber(value, u"999.99", {.blankWhenZero = true});
}

QString cepPattern(const QString &cep) { return printing::formatTextMask(cep, printing::CepMask); }
QString cnpjPattern(const QString &cgc) { return printing::formatTextMask(cgc, printing::CnpjMask); }

QString datePattern(const QDate &date)
{
    // The text for an empty date is ten characters long, just like a real date, so neighbouring
    // text keeps its place.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("  /  /    ");
}

namespace {

QString trimmed(const QString &s) { return s.trimmed(); }

// A form's job for one title: the blank that goes to the printer first, then the fields.
PrintJob titleJob(const Title &t)
{
    PrintJob job = PrintJob::form(QStringLiteral("Duplicata %1").arg(t.numero.trimmed()));
    job.page.place(0, 0, u" ");
    return job;
}

// Gives the job a cell on its closing row, however many of the fields above came out blank.
void close(PrintJob &job, int row) { job.page.place(row, 0, u" "); }

} // namespace

PrintJob zambrelitoJob(const Title &t, const PrintCustomer &c, ZambrelitoColumns columns)
{
    const bool w = columns == ZambrelitoColumns::Window;
    // The two column sets do not differ by a constant shift: the issue date moves by 3, the amount
    // by 4 and the number by 2. Hence both columns are spelled out for each field.
    const auto col = [w](int window, int batch) { return w ? window : batch; };
    PrintJob job = titleJob(t);
    auto &p = job.page;
    p.place(7, col(105, 108), datePattern(t.emissao));
    p.place(12, col(22, 25), t.nota);
    // Trimmed so that the figure follows the currency sign directly; a zero amount leaves only the
    // sign.
    p.place(12, col(40, 44), QStringLiteral("R$ ") + moneyPattern(t.valor).trimmed());
    p.place(12, col(67, 69), t.numero);
    p.place(12, col(90, 92), datePattern(t.vcto));
    p.place(14, col(33, 35), percentPattern(t.desconto).trimmed());
    // Without a limit date nothing is placed, not even the slashes, whereas lumbrenaJob prints
    // them.
    if (t.dlim.isValid())
        p.place(14, col(78, 80), datePattern(t.dlim));
    p.place(15, col(40, 42), t.cesp);
    p.place(17, col(120, 122), QString::number(t.clie));
    if (c.found) {
        p.place(17, col(37, 39), c.nome, Letters::Plain);
        // Gives for example "Rua A, 12/Sala 3". The comma is placed even when the number is blank;
        // the slash only comes with a complement.
        QString address = trimmed(c.logra) + QStringLiteral(", ") + trimmed(c.nume);
        if (!c.complemento.trimmed().isEmpty())
            address += u'/' + trimmed(c.complemento);
        p.place(19, col(30, 32), address, Letters::Plain);
        p.place(21, col(30, 32), c.cida, Letters::Plain);
        p.place(21, col(93, 95), c.esta);
        p.place(21, col(105, 108), cepPattern(c.cep));
        p.place(24, col(30, 32), cnpjPattern(c.cgc));
        // The inscm text stands in when insc is blank; the other two layouts print insc alone.
        p.place(24, col(96, 98), c.insc.trimmed().isEmpty() ? c.inscm : c.insc);
    }
    p.place(23, col(40, 42), t.praca, Letters::Plain);
    // Three lines of 92 characters, on rows 25 to 27.
    const ExtensoLines words = Extenso(t.valor, 92, 92, 3);
    for (int k = 1; k <= 3; ++k)
        p.place(24 + k, col(40, 42), words.line(k));
    close(job, 37);
    return job;
}

PrintJob lumbrenaJob(const Title &t, const PrintCustomer &c)
{
    PrintJob job = titleJob(t);
    auto &p = job.page;
    p.place(9, 103, datePattern(t.emissao));
    p.place(14, 34, t.nota);
    // The amount and the percentage keep their padding here, so figures of different length end in
    // the same column.
    p.place(14, 66, moneyPattern(t.valor));
    p.place(14, 85, t.numero);
    p.place(14, 115, datePattern(t.vcto));
    p.place(16, 41, percentPattern(t.desconto));
    p.place(16, 103, datePattern(t.dlim));
    p.place(17, 41, t.cesp);
    p.place(19, 152, QString::number(t.clie));
    if (c.found) {
        p.place(19, 41, c.nome);
        p.place(20, 41, c.logra);
        p.place(20, 145, cepPattern(c.cep));
        p.place(21, 41, c.cida);
        p.place(21, 117, c.esta);
        p.place(23, 37, cnpjPattern(c.cgc));
        p.place(23, 117, c.insc);
    }
    p.place(22, 41, t.praca);
    const ExtensoLines words = Extenso(t.valor, 120, 120, 3);
    for (int k = 1; k <= 3; ++k)
        p.place(24 + k, 44, words.line(k));
    close(job, 36);
    return job;
}

PrintJob formcontinuoJob(const Title &t, const PrintCustomer &c, const QList<FormPosition> &positions,
                         int linExtenso, int colExtenso)
{
    // The sizes come from a parameter table and may hold anything: 0 lines becomes 1, 5 becomes 3,
    // and 300 characters becomes 215.
    linExtenso = qBound(1, linExtenso, 3);
    colExtenso = qBound(1, colExtenso, 215);
    PrintJob job = titleJob(t);
    auto &p = job.page;
    const QString none;
    // Stops at whichever ends first, the 18 items or the list; with 10 positions, items 11 to 18
    // are left out.
    for (int k = 1; k <= 18 && k <= positions.size(); ++k) {
        const FormPosition &at = positions.at(k - 1);
        if (!at.imprimir)
            continue;
        const auto put = [&](const QString &text, Letters letters = Letters::AsStored) {
            p.place(at.linha, at.coluna, text, letters);
        };
        // Customer items print blank without a customer.
        const PrintCustomer &cu = c;
        switch (k) {
        case 1: put(datePattern(t.emissao)); break;
        case 2: put(t.nota); break;
        // Uses its own picture, without thousands marks and without the blank-on-zero option that
        // moneyPattern sets.
        case 3: put(printing::formatNumber(t.valor, u"99999999999.99")); break;
        case 4: put(t.numero); break;
        case 5: put(datePattern(t.vcto)); break;
        case 6: put(percentPattern(t.desconto)); break;
        case 7:
            if (t.dlim.isValid())
                put(datePattern(t.dlim));
            break;
        case 8: put(t.cesp.trimmed()); break;
        case 9: put(cu.found ? cu.nome : none, Letters::Plain); break;
        // Right-aligned in six places, so code 42 gets four blanks in front; a longer code is not
        // cut.
        case 10: put(QStringLiteral("%1").arg(t.clie, 6)); break;
        case 11: put(cu.found ? cu.logra : none, Letters::Plain); break;
        // Skipped without a customer, so the mask is not run over an empty text; item 16 does the
        // same.
        case 12: if (cu.found) put(cepPattern(cu.cep)); break;
        case 13: put(cu.found ? cu.cida : none, Letters::Plain); break;
        case 14: put(cu.found ? cu.esta : none); break;
        case 15: put(t.praca); break;
        case 16: if (cu.found) put(cnpjPattern(cu.cgc)); break;
        case 17: put(cu.found ? cu.insc : none); break;
        case 18: {
            const ExtensoLines words = Extenso(t.valor, colExtenso, colExtenso, linExtenso);
            // The item's position is that of the first line and the rest go below it in the same
            // column: row 25 with 3 lines fills rows 25 to 27.
            for (int line = 1; line <= linExtenso; ++line)
                p.place(at.linha + line - 1, at.coluna, words.line(line));
            break;
        }
        }
    }
    close(job, 36);
    return job;
}

} // namespace fat::titles
