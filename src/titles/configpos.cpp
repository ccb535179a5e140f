/*
 * Lets the user set the line, the column and the printing of each item on a printed form, in one
 * window class that serves two forms: duplicatas and fichas de compensação. The base window holds
 * the rows and the current index; this class supplies the rows through readRows() and mirrors them
 * in a grid on the first tab, with the edit boxes on the second. Grid clicks and move buttons both
 * go through moveTo(), and rowShown() then redraws. For fichas a model box chooses which rows are
 * loaded. The same rows feed the printed listing, whose layouts are registered at the end.
 */
#include "titles/configpos.h"

#include "data/database.h"
#include "data/table.h"
#include "reports/layout.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "shell/windowregistry.h"
#include "titles/parcelas.h"
#include "titles/printreport.h"
#include "titles/rduplica.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace fat::titles {

using data::Row;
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

const QString Parpdupl = QStringLiteral("fatura.parpdupl");
const QString Parpbloq = QStringLiteral("fatura.parpbloq");

QString whole(const Row &r, const char *f) { return QString::number(r.decimal(QString::fromLatin1(f)).toInteger()); }

// A position field: digits only, at most `digits` of them.
ui::FieldBinding &bindDigits(ui::RecordForm &form, const QString &field, QLineEdit *box, int digits)
{
    box->setMaxLength(digits);
    // The pattern also accepts an empty box. With `digits` at 2 it takes 7 or 42 but no sign,
    // letter or third digit.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), box));
    box->setAlignment(Qt::AlignRight);
    ui::FieldBinding b;
    b.field = field;
    b.widget = box;
    // An emptied box reads as 0, not as null, because toInt() gives 0 for empty text. In the other
    // direction a null value is shown as an empty box.
    b.read = [box]() -> QVariant { return QVariant::fromValue(Decimal(box->text().trimmed().toInt())); };
    b.write = [box](const QVariant &v) {
        box->setText(v.isNull() ? QString() : QString::number(v.value<Decimal>().toInteger()));
    };
    // Read-only and not disabled: the box can still receive the focus, and that focus is what
    // eventFilter() waits for to lock the row.
    b.setEditable = [box](bool e) { box->setReadOnly(!e); };
    return form.bind(b);
}

reports::ReportLayout positionLayout(const char *name, const char *title)
{
    reports::ReportLayout l;
    l.name = QString::fromLatin1(name);
    l.title = QString::fromUtf8(title);
    l.format = {66, 80};
    using K = reports::Column::Kind;
    // The field names are the keys that listingData() puts in each row, so a rename has to be made
    // in both places.
    l.columns = {col(QStringLiteral("numero"), QStringLiteral("Nº"), 4, K::Number),
                 col(QStringLiteral("campo"), QStringLiteral("Descrição"), 36, K::Text),
                 col(QStringLiteral("linha"), QStringLiteral("Linha"), 6, K::Number),
                 col(QStringLiteral("coluna"), QStringLiteral("Coluna"), 7, K::Number),
                 col(QStringLiteral("imprimir"), QStringLiteral("Imprimir"), 9, K::Logical)};
    l.summary = [](const reports::BandContext &ctx) {
        return QStringList{QString(ctx.format.width, u'-'), QStringLiteral("Itens: %1").arg(ctx.data->size())};
    };
    return l;
}

} // namespace

// Builds the list as tab 0 and the edit boxes as tab 1; other methods test these indexes, so the
// order of the addTab() calls matters. The model box is made for fichas only, and code shared by
// both forms must allow for its absence, as changeEvent() does.
PositionConfig::PositionConfig(Form which, QWidget *parent)
    : ui::ConfigRecordWindow(which == Form::Duplicata ? QStringLiteral("configdp") : QStringLiteral("confbloq"),
                             which == Form::Duplicata ? Parpdupl : Parpbloq, u'S', true, parent),
      kind_(which)
{
    // Because leaving a row stores it, a move or a reload can be refused. The grid handler and
    // modelChosen() each put their control back when that happens.
    setStoreOnLeave(true);
    const bool dupl = which == Form::Duplicata;
    tabs_ = new QTabWidget(body());
    auto *list = new QWidget(tabs_);
    auto *ll = new QVBoxLayout(list);
    if (!dupl) {
        modelo_ = new QComboBox(list);
        modelo_->setObjectName(QStringLiteral("Tmodelo"));
        modelo_->addItems(Session::tabbloqueto());
        modelo_->setEditable(false);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Modelo"), list));
        row->addWidget(modelo_, 1);
        ll->addLayout(row);
        // Connected only after the models are added: the first item added makes itself current and
        // would call modelChosen() before the grid and the tabs exist.
        connect(modelo_, &QComboBox::currentIndexChanged, this, &PositionConfig::modelChosen);
    }
    grid_ = new QTableWidget(0, 5, list);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Descrição"), QStringLiteral("Linha"),
                                      QStringLiteral("Coluna"), QStringLiteral("Imprimir")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ll->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Ignores the changes fillGrid() causes itself, a grid left with no current row, and a
        // step to another column of the same row.
        if (filling_ || row < 0 || row == currentIndex())
            return;
        moveTo(row);
        // A refused store keeps the row left current.
        if (currentIndex() != row)
            fillGrid();
    });
    tabs_->addTab(list, listCaption());

    auto *edit = new QWidget(tabs_);
    auto *el = new QGridLayout(edit);
    const data::TableDef &def = tableDef();
    numero_ = new QLineEdit(edit);
    numero_->setObjectName(QStringLiteral("Tnumero"));
    descricao_ = new QLineEdit(edit);
    descricao_->setObjectName(QStringLiteral("Tdescricao"));
    linha_ = new QLineEdit(edit);
    linha_->setObjectName(QStringLiteral("Tlinha"));
    coluna_ = new QLineEdit(edit);
    coluna_->setObjectName(QStringLiteral("Tcoluna"));
    imprimir_ = new QCheckBox(dupl ? QStringLiteral("Imprimir na duplicata") : QStringLiteral("Imprimir na ficha"), edit);
    imprimir_->setObjectName(QStringLiteral("Timprimir"));
    el->addWidget(new QLabel(QStringLiteral("Número"), edit), 0, 0);
    el->addWidget(numero_, 0, 1);
    el->addWidget(new QLabel(QStringLiteral("Descrição"), edit), 1, 0);
    el->addWidget(descricao_, 1, 1);
    el->addWidget(new QLabel(QStringLiteral("Linha"), edit), 2, 0);
    el->addWidget(linha_, 2, 1);
    el->addWidget(new QLabel(QStringLiteral("Coluna"), edit), 3, 0);
    el->addWidget(coluna_, 3, 1);
    el->addWidget(imprimir_, 4, 1);
    el->setRowStretch(5, 1);
    tabs_->addTab(edit, QStringLiteral("Atualização"));
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { tabButtons(); });

    // Number and description are shown only, never written back.
    numero_->setEnabled(false);
    descricao_->setEnabled(false);
    // With these widths a line runs from 0 to 99 and a column from 0 to 999.
    bindDigits(form(), QStringLiteral("linha"), linha_, 2);
    bindDigits(form(), QStringLiteral("coluna"), coluna_, 3);
    form().bindCheck(QStringLiteral("imprimir"), imprimir_);
    Q_UNUSED(def);

    print_ = new QPushButton(QStringLiteral("Imprime"), body());
    print_->setObjectName(QStringLiteral("Imprime"));
    print_->setToolTip(QStringLiteral("Imprime relatório"));
    connect(print_, &QPushButton::clicked, this, &PositionConfig::printListing);
    auto *bl = new QVBoxLayout(body());
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(tabs_, 1);
    auto *pr = new QHBoxLayout;
    pr->addStretch();
    pr->addWidget(print_);
    bl->addLayout(pr);

    // The moves say so at either end.
    const char *moves[] = {"Anterior", "Posterior", "Primeiro", "Ultimo"};
    // The place in the array gives the number botoes2() expects: Anterior is 1, Posterior 2,
    // Primeiro 3 and Ultimo 4.
    for (int k = 0; k < 4; ++k) {
        QPushButton *b = button(QString::fromLatin1(moves[k]));
        // Drops the connections this window already has on the click, so one click makes one move;
        // it must run before the new connection, which it would drop too.
        disconnect(b, &QPushButton::clicked, this, nullptr);
        connect(b, &QPushButton::clicked, this, [this, k] { botoes2(k + 1); });
    }
    for (QLineEdit *e : {linha_, coluna_})
        e->installEventFilter(this);
}

QString PositionConfig::listCaption() const
{
    return kind_ == Form::Duplicata ? QStringLiteral("Configuração de duplicatas")
                                    : QStringLiteral("Configuração de fichas de compensação");
}

QList<Row> PositionConfig::readRows()
{
    if (kind_ == Form::Duplicata)
        return table().rows(data::Filter().orderBy({QStringLiteral("id")}));
    const QString model = Session::tabbloqueto().value(model_);
    data::Filter f;
    f.equal(QStringLiteral("banco"), model).orderBy({QStringLiteral("numero"), QStringLiteral("id")});
    QList<Row> out;
    // The rows are compared once more here, with outer blanks dropped from the stored value, so a
    // row is kept only when it matches the model name exactly, letter case included.
    for (const Row &r : table().rows(f))
        if (r.text(QStringLiteral("banco")).trimmed() == model)
            out << r;
    return out;
}

// The number and the description have no binding in the form, so they are filled by hand for each
// row shown and cleared when there is none.
void PositionConfig::rowShown()
{
    if (const auto r = currentRow()) {
        numero_->setText(whole(*r, "numero"));
        descricao_->setText(r->text(QStringLiteral("campo")));
    } else {
        numero_->clear();
        descricao_->clear();
    }
    fillGrid();
}

void PositionConfig::saved(const Row &)
{
    // The grid holds copies of the values as text, so a stored change shows there only after a
    // refill.
    fillGrid();
}

void PositionConfig::fillGrid()
{
    if (!grid_)
        return;
    // Stays set during the whole refill, since changing the row count and the current cell both
    // emit currentCellChanged, which would otherwise start a move to another record. Any return
    // added before the flag is cleared would leave the grid deaf to clicks.
    filling_ = true;
    const QList<Row> &rows = shownRows();
    grid_->setRowCount(int(rows.size()));
    for (int k = 0; k < rows.size(); ++k) {
        const Row &r = rows.at(k);
        const QString cells[] = {whole(r, "numero"), r.text(QStringLiteral("campo")), whole(r, "linha"),
                                 whole(r, "coluna")};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c != 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(k, c, item);
        }
        auto *check = new QTableWidgetItem;
        // Without the user-checkable flag the box shows the value but a click does not toggle it;
        // the change is made on the edit tab.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        check->setCheckState(r.logical(QStringLiteral("imprimir")) ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(k, 4, check);
    }
    // Puts the highlight on the current record and keeps the column the user was in. A grid with
    // no current column yet gives -1, and column 0 is taken.
    if (currentIndex() >= 0)
        grid_->setCurrentCell(currentIndex(), grid_->currentColumn() < 0 ? 0 : grid_->currentColumn());
    filling_ = false;
}

void PositionConfig::buttonsSet()
{
    // Configdp: the edit button stops every move, a click into a field only the close button;
    // Confbloq: only the close button either way.
    if (alterando() && (kind_ == Form::Ficha || editStartedFromControl()))
        for (const char *name : {"Anterior", "Posterior", "Primeiro", "Ultimo"})
            button(QString::fromLatin1(name))->setEnabled(!shownRows().isEmpty());
    // Runs last because for fichas the open tab has the final say over AlterarSalvar and Desistir.
    tabButtons();
}

void PositionConfig::tabButtons()
{
    if (kind_ != Form::Ficha || !tabs_)
        return;
    // On the list tab both buttons are off. On the edit tab Desistir is on, and AlterarSalvar also
    // needs a current row.
    const bool editTab = tabs_->currentIndex() == 1;
    button(QStringLiteral("AlterarSalvar"))->setEnabled(editTab && currentRow().has_value());
    button(QStringLiteral("Desistir"))->setEnabled(editTab);
}

QWidget *PositionConfig::firstControl() const
{
    // Asking for the first control also turns to the edit tab, since a box on a hidden page cannot
    // take the focus.
    tabs_->setCurrentIndex(1);
    return linha_;
}

bool PositionConfig::editStarting(const Row &row, bool fromControl)
{
    // The click whose focus was refused its lock opens no edit.
    if (fromControl && focusRefused_)
        return false;
    return ui::ConfigRecordWindow::editStarting(row, fromControl);
}

// Only looks at the focus event and passes it on to the base class, so the box still handles it
// normally.
bool PositionConfig::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == linha_ || watched == coluna_))
        bloqueio();
    return ui::ConfigRecordWindow::eventFilter(watched, event);
}

void PositionConfig::bloqueio()
{
    const auto row = currentRow();
    // The order of the tests matters: lockRow() is tried only when there is a row and the program
    // runs in network mode. A lock obtained needs nothing more, and the edit may go on.
    if (!row || !networkMode() || lockRow(row->id()))
        return;
    // lockRow showed the notice; back to browsing, the focus on the edit button.
    cancelEdit();
    // editStarting() reads this flag to turn down an edit begun by the same click. The zero timer
    // clears it once control is back in the event loop, so the next click is judged afresh.
    focusRefused_ = true;
    QTimer::singleShot(0, this, [this] { focusRefused_ = false; });
    QPushButton *edit = button(QStringLiteral("AlterarSalvar"));
    // Deferred so that the focus change now in progress finishes first; moved at once, the focus
    // would change again inside the box's own FocusIn.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
}

void PositionConfig::modelChosen(int index)
{
    if (index == model_ || index < 0)
        return;
    const int before = model_;
    // Must be set before reloadRows(), because readRows() uses it to pick the rows of the new
    // model.
    model_ = index;
    if (!reloadRows()) {
        // The row left could not be stored: the model stays.
        model_ = before;
        // The box goes back without a signal: the rows and model_ already belong to the earlier
        // model, so there is nothing to reload.
        const QSignalBlocker b(modelo_);
        modelo_->setCurrentIndex(before);
        return;
    }
    if (tabs_->currentIndex() == 0)
        grid_->setFocus();
}

// Setting the index goes through modelChosen() like a choice by the user, so a refused store keeps
// the present model here as well. When the first model is already current nothing is reloaded.
void PositionConfig::changeEvent(QEvent *event)
{
    ui::ConfigRecordWindow::changeEvent(event);
    // Back to the first model each time the window is active again.
    if (modelo_ && event->type() == QEvent::ActivationChange && isActiveWindow())
        modelo_->setCurrentIndex(0);
}

void PositionConfig::showEvent(QShowEvent *event)
{
    ui::ConfigRecordWindow::showEvent(event);
    // Later showings leave the tab and the focus as the user had them.
    if (shown_)
        return;
    // Opening: the list tab with the focus in the grid.
    shown_ = true;
    tabs_->setCurrentIndex(0);
    grid_->setFocus(Qt::OtherFocusReason);
}

void PositionConfig::botoes2(int number)
{
    // With five rows `last` is 4: Posterior at index 4 gives the end notice, and Anterior at index
    // 0 the start notice. An empty list gives -1, and the method returns without a move or a
    // notice.
    const int last = int(shownRows().size()) - 1;
    const int at = currentIndex();
    if (last < 0)
        return;
    if (number == 1 && at <= 0) {
        ui::messages().notice(this, QStringLiteral("Início - ") + listCaption(), 2);
        return;
    }
    if (number == 2 && at >= last) {
        ui::messages().notice(this, QStringLiteral("Fim - ") + listCaption(), 2);
        return;
    }
    // From index 3 of five rows, the numbers 1 to 4 lead to 2, 4, 0 and 4.
    moveTo(number == 1 ? at - 1 : number == 2 ? at + 1 : number == 3 ? 0 : last);
    if (tabs_->currentIndex() == 0)
        grid_->setFocus();
}

reports::Dataset PositionConfig::listingData() const
{
    reports::Dataset d;
    d.columns = {QStringLiteral("numero"), QStringLiteral("campo"), QStringLiteral("linha"), QStringLiteral("coluna"),
                 QStringLiteral("imprimir"), QStringLiteral("banco")};
    // Takes the rows the window already holds, in grid order, so for fichas the listing covers the
    // chosen model only.
    for (const Row &r : shownRows())
        d.rows.append(reports::Row{{QStringLiteral("numero"), QVariant::fromValue(r.decimal(QStringLiteral("numero")))},
                                   {QStringLiteral("campo"), r.text(QStringLiteral("campo"))},
                                   {QStringLiteral("linha"), QVariant::fromValue(r.decimal(QStringLiteral("linha")))},
                                   {QStringLiteral("coluna"), QVariant::fromValue(r.decimal(QStringLiteral("coluna")))},
                                   {QStringLiteral("imprimir"), r.logical(QStringLiteral("imprimir"))},
                                   {QStringLiteral("banco"), r.text(QStringLiteral("banco"))}});
    return d;
}

reports::ReportPages PositionConfig::listingPages(QDate date) const
{
    const bool dupl = kind_ == Form::Duplicata;
    // The layouts have to be registered before the lookup below; a name that is still not found
    // gives an empty set of pages.
    registerTitleLayouts();
    auto layout = reports::ReportRegistry::instance().find(dupl ? QStringLiteral("Configdp") : QStringLiteral("Confbloq"));
    if (!layout)
        return {};
    // One layout serves all the models, so the name of the chosen one is added to the title here.
    if (!dupl)
        layout->title += QStringLiteral(" - ") + Session::tabbloqueto().value(model_);
    return layout->layOut(listingData(), date);
}

void PositionConfig::printListing()
{
    // On screen first; the preview prints after the printer choice.
    reports::ReportOutput::instance().preview(listingPages(), this);
}

void registerTitleConfigReports(reports::ReportRegistry &registry)
{
    // These names are the ones listingPages() looks up; the layout is built when the factory is
    // called, not at registration.
    registry.add(QStringLiteral("Configdp"), [] { return positionLayout("Configdp", "Configuração de duplicatas"); });
    registry.add(QStringLiteral("Confbloq"),
                 [] { return positionLayout("Confbloq", "Configuração de fichas de compensação"); });
    registerTitleListReports(registry);
}

void registerTitleConfigWindows(shell::WindowRegistry &registry)
{
    registry.add(QStringLiteral("configdp"),
                 [](QWidget *parent) -> ui::WorkWindow * { return new PositionConfig(PositionConfig::Form::Duplicata, parent); });
    registry.add(QStringLiteral("confbloq"),
                 [](QWidget *parent) -> ui::WorkWindow * { return new PositionConfig(PositionConfig::Form::Ficha, parent); });
    // One call to this function also brings in the report and installment windows.
    registerTitleReportWindows(registry);
    registerInstallmentWindows(registry);
}

} // namespace fat::titles
