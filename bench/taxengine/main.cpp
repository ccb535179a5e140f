// Times the full recompute of a 99-line invoice (target: at most 1 ms), beside a bare loop
// that only multiplies and sums the same lines, the least any recompute has to do.
#include "documents/taxengine.h"

#include "benchutil.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using fat::Decimal;
using namespace fat::documents;
using fatbench::timeRuns;

namespace {

Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

void print(const char *what, const std::vector<double> &us)
{
    std::printf("%-34s median %8.1f us   p99 %8.1f us   max %8.1f us\n", what, us[us.size() / 2],
                us[us.size() * 99 / 100], us.back());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(10, atoi(argv[1])) : 2000;

    // Every option that adds work is on: per-material discounts, ST, IPI into the ICMS base,
    // reducers, freight into the ICMS base, weights per unit.
    ParametrFields par;
    par.calc_icms = u'E';
    par.codtrib = u'M';
    par.desconto = u'M';
    par.mododesc = u'P';
    par.multipeso = par.somafret = par.freteicms = true;

    TaxLookups lk;
    lk.addUnidade({QStringLiteral("UN"), 1});
    lk.addUnidade({QStringLiteral("KG"), 2});
    lk.addTributac({QStringLiteral("1"), u'1', u'1', Decimal(), false, false});
    lk.addTributac({QStringLiteral("2"), u'1', u'1', dec("33.33"), true, false});
    lk.addTributac({QStringLiteral("3"), u'2', u'2', Decimal(), false, false});
    lk.addEstado({QStringLiteral("SP"), dec("18")});
    lk.natopera = NatoperaRow{5102, QStringLiteral("1")};
    lk.cliente = ClienteRow{QStringLiteral("SP")};

    NotaFields nota;
    nota.nato = 5102;
    nota.rfret = 2;
    nota.frete = dec("150.00");
    QList<CompnotaFields> lines;
    for (int i = 0; i < 99; ++i) {
        const QString item = QStringLiteral("MAT%1").arg(i, 5, 10, QLatin1Char('0'));
        lk.addMaterial({item, QString::number(1 + i % 3), dec("12")});
        CompnotaFields l;
        l.item = item;
        l.unid = i % 4 ? QStringLiteral("UN") : QStringLiteral("KG");
        l.qtde = Decimal::fromMantissa(1000 + 137 * i, 3);
        l.peso = Decimal::fromMantissa(2500 + 11 * i, 3);
        l.punit = Decimal::fromMantissa(12345678 + 999 * i, 6);
        l.percdesc = Decimal::fromMantissa(i % 7 * 125, 2);
        l.ipi = dec("10");
        l.substrib = i % 5 ? Decimal() : dec("30");
        lines << l;
    }

    const TaxEngine engine(par, TaxOptions::outgoing());
    TaxResult r;
    for (int i = 0; i < 50; ++i) // warm-up
        r = engine.compute(nota, lines, lk, Decimal());

    const auto full = timeRuns<std::micro>(runs, [&] { r = engine.compute(nota, lines, lk, Decimal()); });
    Decimal sink;
    const auto bare = timeRuns<std::micro>(runs, [&] {
        Decimal total = Decimal::fromMantissa(0, 2);
        for (const CompnotaFields &l : lines)
            total = (total + l.qtde * l.punit).rounded(2);
        sink = total;
    });

    std::printf("recompute of a %lld-line invoice, %d runs (totnota %s)\n", static_cast<long long>(lines.size()),
                runs, qPrintable(r.nota.totnota.toString()));
    print("tax and total engine", full);
    print("baseline: bare multiply-and-sum", bare);
    // The baseline is a floor (no taxes at all), not the same work: the ratio says what the taxes add.
    fatbench::printMsVersus(QStringLiteral("recompute of 99 lines"), full[full.size() / 2] / 1000, bare[bare.size() / 2] / 1000,
                            "bare multiply-and-sum");
    const double median = full[full.size() / 2];
    std::printf("target 1000 us: %s\n", median <= 1000.0 ? "met" : "NOT met");
    return median <= 1000.0 ? 0 : 1;
}
