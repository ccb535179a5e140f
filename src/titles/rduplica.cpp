#include "titles/rduplica.h"

#include "data/database.h"
#include "data/table.h"
#include "reports/layout.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "shell/windowregistry.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::titles {

using documents::TitleKind;
using ui::Session;

namespace {

reports::Column col(const QString &field, const QString &heading, int width, reports::Column::Kind kind,
                    int decimals = 0)
{
    reports::Column c;
    c.field = field;
    c.heading = heading;
    c.width = width;
    c.kind = kind;
    c.decimals = decimals;
    return c;
}

const QString AllBanks = QStringLiteral("<Todos os bancos>");

struct Flavour
{
    const char *layout;
    const char *title;
};

// Per kind, in the order of TitleOrder.
const Flavour Duplicatas[] = {{"Rduplica", "Duplicatas emitidas por número"},
                              {"Rdupemis", "Duplicatas emitidas por data de emissão"},
                              {"Rdupvcto", "Duplicatas emitidas por data de vencimento"},
                              {"Rdupclie", "Duplicatas emitidas por cliente"}};
const Flavour Fichas[] = {{"Rfichas", "Fichas de compensação emitidas por número"},
                          {"Rficemis", "Fichas de compensação emitidas por data de emissão"},
                          {"Rficvcto", "Fichas de compensação emitidas por data de vencimento"},
                          {"Rficclie", "Fichas de compensação emitidas por cliente"}};

const Flavour &flavour(TitleKind kind, int order)
{
    const int k = qBound(0, order, 3);
    return kind == TitleKind::Duplicata ? Duplicatas[k] : Fichas[k];
}

QString cell(const reports::Row &r, const QString &f) { return r.value(f).toString(); }

reports::ReportLayout titleLayout(TitleKind kind, int order)
{
    const Flavour &fl = flavour(kind, order);
    const QString number = documents::titleNumberField(kind);
    reports::ReportLayout l;
    l.name = QString::fromLatin1(fl.layout);
    l.title = QString::fromUtf8(fl.title);
    l.format = {66, 100};
    using K = reports::Column::Kind;
    reports::Column title = col(number, kind == TitleKind::Duplicata ? QStringLiteral("Duplicata") : QStringLiteral("Ficha"),
                                11, K::Text);
    reports::Column nota = col(QStringLiteral("nota"), QStringLiteral("Nota"), 10, K::Text);
    reports::Column emissao = col(QStringLiteral("emissao"), QStringLiteral("Emissão"), 10, K::Date);
    reports::Column vcto = col(QStringLiteral("vcto"), QStringLiteral("Vencimento"), 10, K::Date);
    reports::Column clie = col(QStringLiteral("clie"), QStringLiteral("Cliente"), 24, K::Text);
    clie.text = [](const reports::Row &r) {
        return QStringLiteral("%1 %2").arg(cell(r, QStringLiteral("clie")), 6).arg(cell(r, QStringLiteral("nome")).trimmed());
    };
    reports::Column banc = col(QStringLiteral("banc"), QStringLiteral("Banco"), 16, K::Text);
    banc.text = [](const reports::Row &r) {
        return QStringLiteral("%1 %2").arg(cell(r, QStringLiteral("banc")), 3).arg(cell(r, QStringLiteral("banco")).trimmed());
    };
    reports::Column valor = col(QStringLiteral("valor"), QStringLiteral("Valor"), 12, K::Number, 2);
    l.columns = {title, nota, emissao, vcto, clie, banc, valor};
    l.summary = [](const reports::BandContext &ctx) {
        Decimal total;
        for (const reports::Row &r : ctx.data->rows)
            total = total + r.value(QStringLiteral("valor")).value<Decimal>();
        const int w = ctx.format.width;
        return QStringList{QString(w, u'-'),
                           reports::spread(QStringLiteral("Títulos: %1").arg(ctx.data->size()),
                                           QStringLiteral("Total: %1").arg(reports::fitRight(total.toBrazilian(2), 15)),
                                           w)};
    };
    return l;
}

data::Database *database() { return Session::instance().database(); }

} // namespace

QString titleReportLayout(TitleKind kind, TitleOrder order) { return QString::fromLatin1(flavour(kind, int(order)).layout); }

reports::Dataset titleReportDataset(TitleKind kind, const QList<PrintTitle> &titles)
{
    reports::Dataset d;
    d.columns = {documents::titleNumberField(kind), QStringLiteral("emissao"), QStringLiteral("vcto"),
                 QStringLiteral("clie"), QStringLiteral("valor"), QStringLiteral("nota"), QStringLiteral("banc"),
                 QStringLiteral("nome"), QStringLiteral("banco")};
    d.rows.reserve(titles.size());
    for (const PrintTitle &pt : titles) {
        const documents::Title &t = pt.title;
        d.rows.append(reports::Row{{d.columns.at(0), t.numero},
                                   {d.columns.at(1), t.emissao},
                                   {d.columns.at(2), t.vcto},
                                   {d.columns.at(3), t.clie},
                                   {d.columns.at(4), QVariant::fromValue(t.valor)},
                                   {d.columns.at(5), t.nota},
                                   {d.columns.at(6), t.banc},
                                   {d.columns.at(7), pt.customer.found ? pt.customer.nome : QString()},
                                   {d.columns.at(8), pt.bankName}});
    }
    return d;
}

bool titleReportPages(data::Database &db, const TitleSelection &s, reports::ReportPages &pages, QString *error,
                      QDate date)
{
    QList<PrintTitle> titles;
    if (!selectTitles(db, s, titles, error))
        return false;
    const auto layout = reports::ReportRegistry::instance().find(titleReportLayout(s.kind, s.order));
    if (!layout) {
        if (error)
            *error = QStringLiteral("Relatório %1 não encontrado.").arg(titleReportLayout(s.kind, s.order));
        return false;
    }
    pages = layout->layOut(titleReportDataset(s.kind, titles), date);
    return true;
}

void registerTitleListReports(reports::ReportRegistry &registry)
{
    for (const TitleKind kind : {TitleKind::Duplicata, TitleKind::Ficha})
        for (int order = 0; order < 4; ++order)
            registry.add(QString::fromLatin1(flavour(kind, order).layout), [kind, order] { return titleLayout(kind, order); });
}

// ---- the window ------------------------------------------------------------------------

Rduplica::Rduplica(TitleKind kind, QWidget *parent)
    : ui::WorkWindow(kind == TitleKind::Duplicata ? QStringLiteral("rduplica") : QStringLiteral("rfichas"), parent),
      kind_(kind)
{
    const bool dupl = kind == TitleKind::Duplicata;
    const QString caption = dupl ? QStringLiteral("Duplicatas emitidas") : QStringLiteral("Fichas de compensação emitidas");
    setWindowTitle(caption);
    // The menu bar alone is off while it is open; closing turns the toolbar on as well.
    setEnablesOnClose(ui::Target::MainToolbar);

    tabs_ = new QTabWidget(this);
    auto *page = new QWidget(tabs_);
    form_ = new PrintSelectionForm({dupl ? QStringLiteral("Número de duplicata") : QStringLiteral("Número de ficha"),
                                    QStringLiteral("Data de emissão"), QStringLiteral("Data de vencimento"),
                                    QStringLiteral("Cliente")},
                                   page);
    banks_ = new QComboBox(page);
    banks_->setObjectName(QStringLiteral("banco"));
    auto *bankRow = new QHBoxLayout;
    bankRow->addWidget(new QLabel(QStringLiteral("Banco"), page));
    bankRow->addWidget(banks_, 1);
    auto *pl = new QVBoxLayout(page);
    pl->addWidget(form_);
    pl->addLayout(bankRow);
    pl->addStretch();
    tabs_->addTab(page, caption);

    const auto makeButton = [this](const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setToolTip(tip);
        return b;
    };
    preview_ = makeButton(QStringLiteral("Vídeo"), QStringLiteral("Relatório no video"));
    print_ = makeButton(QStringLiteral("Imprime"), QStringLiteral("Imprime relatório"));
    close_ = makeButton(QStringLiteral("Fecha"), QStringLiteral("Fecha esta janela"));
    connect(preview_, &QPushButton::clicked, this, [this] { opcao_impressao(true); });
    connect(print_, &QPushButton::clicked, this, [this] { opcao_impressao(false); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(preview_);
    buttons->addWidget(print_);
    buttons->addWidget(close_);
    auto *box = new QVBoxLayout(this);
    box->addWidget(tabs_);
    box->addLayout(buttons);

    // The selected company's accounts: a title is linked to its own company's account.
    data::Database *db = database();
    banks_->addItem(AllBanks);
    if (db && Session::instance().hasCompany()) {
        data::Filter f;
        f.equal(QStringLiteral("empresa"), Session::instance().companyNumero()).orderBy({QStringLiteral("codigo")});
        for (const data::Row &r : db->table(QStringLiteral("geral.bancos")).rows(f))
            banks_->addItem(QStringLiteral("%1 - %2")
                                .arg(r.decimal(QStringLiteral("codigo")).toInteger(), 3)
                                .arg(r.text(QStringLiteral("nome")).trimmed()));
    }
    resetLists();
}

void Rduplica::resetLists()
{
    banks_->setCurrentIndex(0);
    form_->customers()->setCurrentIndex(0);
    form_->orders()->setCurrentIndex(0);
}

void Rduplica::changeEvent(QEvent *event)
{
    ui::WorkWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        resetLists();
}

bool Rduplica::selection(TitleSelection &s)
{
    if (!form_->selection(s, this))
        return false;
    s.kind = kind_;
    s.banc = banks_->currentIndex() <= 0 ? -1 : entryCode(banks_->currentText());
    return true;
}

void Rduplica::opcao_impressao(bool preview)
{
    data::Database *db = database();
    TitleSelection s;
    if (!db || !selection(s))
        return;
    reports::ReportPages pages;
    QString error;
    if (!titleReportPages(*db, s, pages, &error)) {
        ui::messages().message(this, QStringLiteral("Atenção !!!"), error);
        return;
    }
    if (preview)
        reports::ReportOutput::instance().preview(pages, this);
    else
        reports::ReportOutput::instance().print(pages, this);
}

void registerTitleReportWindows(shell::WindowRegistry &registry)
{
    // The user's right to the reports is checked when a window opens.
    registry.add(QStringLiteral("rduplica"), [](QWidget *parent) -> ui::WorkWindow * {
        return Session::instance().right(QStringLiteral("relats")) ? new Rduplica(TitleKind::Duplicata, parent) : nullptr;
    });
    registry.add(QStringLiteral("rfichas"), [](QWidget *parent) -> ui::WorkWindow * {
        return Session::instance().right(QStringLiteral("relats")) ? new Rduplica(TitleKind::Ficha, parent) : nullptr;
    });
}

} // namespace fat::titles
