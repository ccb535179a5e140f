/*
 * Lets a user browse the rows of fatura.parpnota and change where each field prints (linha,
 * coluna) and whether it prints (imprimir). load() reads the rows into rows_, and the grid page,
 * the form page and the printed listing are filled from that copy, with current_ as the index of
 * the row in hand, or -1 when there is none. startEdit() locks that row and sets alterando_;
 * saveCurrent() writes it and patches rows_; alterarSalvar(), desistir() and move() decide when
 * the edit ends and the lock goes. After a change of state the screen is redrawn through
 * fillGrid(), showRow() and setButtons().
 */
#include "invoices_out/confignf.h"

#include "data/database.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fat::invoices_out {

using data::Row;

namespace {

// Takes one byte per character, so it suits only plain names such as fields and object names;
// accented captions go through QStringLiteral instead.
QString f(const char *s) { return QString::fromLatin1(s); }
const QString Table = QStringLiteral("fatura.parpnota");

QString whole(const Row &r, const char *field) { return QString::number(r.decimal(f(field)).toInteger()); }

// The validator accepts from none to `width` digits: a width of 2 gives [0-9]{0,2}, so "", "7" and
// "12" pass while a sign or a third digit does not. An empty field is therefore possible, and
// saveCurrent() turns it into 0.
QLineEdit *digits(QWidget *parent, const char *name, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(f(name));
    e->setMaxLength(width);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(width)), e));
    return e;
}

} // namespace

Confignf::Confignf(QWidget *parent) : ui::RecordWindowBase(QStringLiteral("confignf"), Table, u'S', parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    auto *layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);
    grid_ = new QTableWidget(0, 5, tabs_);
    grid_->setObjectName(f("Grid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Descrição"), QStringLiteral("Linha"),
                                      QStringLiteral("Coluna"), QStringLiteral("Imprimir")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabs_->addTab(grid_, QStringLiteral("Configuração de nota fiscal"));
    auto *page = new QWidget(tabs_);
    auto *form = new QFormLayout(page);
    numero_ = digits(page, "Tnumero", 3);
    campo_ = new QLineEdit(page);
    campo_->setObjectName(f("Tcampo"));
    campo_->setMaxLength(35);
    // These two only tell which row is shown; saveCurrent() never writes them, so they stay
    // disabled even during an edit.
    numero_->setEnabled(false);
    campo_->setEnabled(false);
    linha_ = digits(page, "Tlinha", 2);
    coluna_ = digits(page, "Tcoluna", 3);
    imprimir_ = new QCheckBox(QStringLiteral("Imprimir na NF"), page);
    imprimir_->setObjectName(f("Timprimir"));
    form->addRow(QStringLiteral("Número"), numero_);
    form->addRow(QStringLiteral("Descrição"), campo_);
    form->addRow(QStringLiteral("Linha"), linha_);
    form->addRow(QStringLiteral("Coluna"), coluna_);
    form->addRow(imprimir_);
    tabs_->addTab(page, QStringLiteral("Atualização"));
    // eventFilter() sees the mouse presses and focus changes of these three first, which is how
    // touching a field can start an edit without the AlterarSalvar button.
    for (QWidget *w : {static_cast<QWidget *>(linha_), static_cast<QWidget *>(coluna_), static_cast<QWidget *>(imprimir_)})
        w->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    QButtonGroup *dois = makeGroup(QStringLiteral("DoisBotoes"), {QStringLiteral("AlterarSalvar"), QStringLiteral("Desistir")}, buttons);
    connect(dois, &QButtonGroup::idClicked, this, [this](int id) { id == 1 ? alterarSalvar() : desistir(); });
    buttons->addStretch();
    // The last value is the argument of move(): -1 and 1 step by one row, 0 goes to the first and
    // 2 to the last.
    const std::tuple<const char *, const char *, int> moves[] = {
        {"Anterior", "wzback.bmp", -1}, {"Posterior", "wznext.bmp", 1}, {"Primeiro", "wztop.bmp", 0}, {"Ultimo", "wzend.bmp", 2}};
    for (const auto &[name, picture, to] : moves) {
        QPushButton *b = makeButton(f(name));
        setPicture(b, f(picture));
        buttons->addWidget(b);
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const int where = to;
        connect(b, &QPushButton::clicked, this, [this, where] { move(where); });
    }
    QPushButton *print = makeButton(f("Imprimir"));
    setPicture(print, f("wzprint.bmp"));
    print->setToolTip(QStringLiteral("Imprimir configuração de nota fiscal"));
    buttons->addWidget(print);
    connect(print, &QPushButton::clicked, this, &Confignf::imprimirConfiguracao);
    QPushButton *fin = makeButton(f("Final"));
    setPicture(fin, f("wzclose.bmp"));
    buttons->addWidget(fin);
    connect(fin, &QPushButton::clicked, this, [this] {
        if (!alterando_)
            closeWindow();
    });
    layout->addLayout(buttons);
    // Space on the box while browsing starts the edit too, or is undone when it cannot.
    connect(imprimir_, &QCheckBox::clicked, this, [this] {
        // clicked arrives after the box has already toggled. If the lock is granted the new state
        // stays as the first change of the edit; if not, showRow() puts the stored state back.
        // setChecked() does not emit clicked, so this cannot call itself.
        if (!alterando_)
            startEdit(true);
        if (!alterando_)
            showRow();
    });
    // Moves between columns of the same row are ignored, and so is any selection made during an
    // edit, since current_ must keep naming the locked row until it is saved or given up.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!alterando_ && row >= 0 && row < rows_.size() && row != current_) {
            current_ = row;
            showRow();
        }
    });
    // Must come after the buttons are made: load() ends in setButtons(), which looks them up by
    // name.
    load();
}

void Confignf::load()
{
    rows_ = table().rows(data::Filter().orderBy({f("numero")}));
    current_ = rows_.isEmpty() ? -1 : 0;
    fillGrid();
    showRow();
    setButtons();
}

void Confignf::fillGrid()
{
    // Without the blocker, resizing the table or setting its current cell could reach the
    // currentCellChanged handler and change current_ halfway through the refill.
    const QSignalBlocker b(grid_);
    grid_->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const Row &row = rows_.at(r);
        grid_->setItem(r, 0, new QTableWidgetItem(whole(row, "numero")));
        grid_->setItem(r, 1, new QTableWidgetItem(row.text(f("campo"))));
        grid_->setItem(r, 2, new QTableWidgetItem(whole(row, "linha")));
        grid_->setItem(r, 3, new QTableWidgetItem(whole(row, "coluna")));
        auto *check = new QTableWidgetItem;
        // Enabled but not user-checkable: the box shows the stored value and a click on it in the
        // grid changes nothing.
        check->setFlags(Qt::ItemIsEnabled);
        check->setCheckState(row.logical(f("imprimir")) ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(r, 4, check);
    }
    if (current_ >= 0)
        grid_->setCurrentCell(current_, 0);
}

// Refills the form from rows_, overwriting whatever was typed. desistir() relies on this to undo
// an edit, so it must not be called where typed values have to survive.
void Confignf::showRow()
{
    const QSignalBlocker b1(linha_), b2(coluna_), b3(imprimir_);
    if (current_ < 0) {
        for (QLineEdit *e : {numero_, campo_, linha_, coluna_})
            e->clear();
        imprimir_->setChecked(false);
        return;
    }
    const Row &r = rows_.at(current_);
    numero_->setText(whole(r, "numero"));
    campo_->setText(r.text(f("campo")));
    linha_->setText(whole(r, "linha"));
    coluna_->setText(whole(r, "coluna"));
    imprimir_->setChecked(r.logical(f("imprimir")));
    const QSignalBlocker g(grid_);
    grid_->setCurrentCell(current_, 0);
}

// Derives the buttons and the read-only state from alterando_, current_ and fromControl_, so it
// has to run after any of them changes. imprimir_ is not locked here because clicking it while
// browsing is a way to start an edit.
void Confignf::setButtons()
{
    QAbstractButton *alt = button(QStringLiteral("AlterarSalvar"));
    QAbstractButton *des = button(QStringLiteral("Desistir"));
    if (!alterando_) {
        setButton(alt, current_ >= 0, QStringLiteral("wzedit.bmp"), QStringLiteral("Altera"));
        setButton(des, false, QStringLiteral("wzundo.bmp"), {});
    } else {
        setButton(alt, true, QStringLiteral("wzsave.bmp"),
                  fromControl_ ? QStringLiteral("Grava Alteração") : QStringLiteral("Grava a alteração"));
        setButton(des, true, QStringLiteral("wzundo.bmp"), QStringLiteral("Desiste da Alteração"));
    }
    button(QStringLiteral("Final"))->setEnabled(!alterando_);
    linha_->setReadOnly(!alterando_);
    coluna_->setReadOnly(!alterando_);
}

// Returns nothing, so a caller learns whether the edit began by testing alterando_ afterwards; it
// stays false when there is no row or the lock is refused. With fromControl the user is already on
// a field, so page and focus are left alone.
void Confignf::startEdit(bool fromControl)
{
    if (current_ < 0)
        return;
    if (!lockRow(rows_.at(current_).id()))
        return; // the notice is shown; the window stays browsing
    alterando_ = true;
    fromControl_ = fromControl;
    setButtons();
    if (!fromControl) {
        // The page is switched first so that linha_ is visible when it is given the focus.
        tabs_->setCurrentIndex(1);
        linha_->setFocus(Qt::OtherFocusReason);
    }
}

// Needs a valid current_. It neither ends the edit nor releases the lock; that is left to the
// caller, because move() carries the edit on to another row.
bool Confignf::saveCurrent()
{
    // Only the id and the three editable fields are sent. An empty text converts to 0 and "07" to
    // 7.
    Row upd;
    upd.setId(rows_.at(current_).id());
    upd.set(f("linha"), QVariant::fromValue(Decimal(linha_->text().toInt())));
    upd.set(f("coluna"), QVariant::fromValue(Decimal(coluna_->text().toInt())));
    upd.set(f("imprimir"), imprimir_->isChecked());
    const data::WriteResult w = inTransaction([&] { return table().update(upd); });
    if (!w) {
        ui::messages().message(this, QStringLiteral("ATENÇÃO !!!"),
                               refusalText(w, QString(), QStringLiteral("Este registro não pode ser gravado.")),
                               ui::Messages::Icon::Critical);
        return false;
    }
    // The copy in memory takes the values just written, so the grid and form can be redrawn
    // without reading the table again. The order by numero still holds, as numero is not changed.
    Row &r = rows_[current_];
    for (const char *field : {"linha", "coluna", "imprimir"})
        r.set(f(field), upd.value(f(field)));
    return true;
}

// One button with two roles: it opens the edit while browsing and saves during one. A refused save
// leaves alterando_ set and the lock held.
void Confignf::alterarSalvar()
{
    if (!alterando_) {
        startEdit(false);
    } else if (saveCurrent()) {
        alterando_ = fromControl_ = false;
        releaseLocks();
    }
    fillGrid();
    showRow();
    setButtons();
}

void Confignf::desistir()
{
    if (!alterando_)
        return;
    alterando_ = fromControl_ = false;
    releaseLocks();
    fillGrid();
    showRow();
    setButtons();
}

// At either end a notice is shown and the row stays. With 5 rows and current_ 4, `to` 1 gives the
// notice, and 2 gives target 5 - 1 = 4, which equals current_, so nothing is saved or redrawn.
void Confignf::move(int to)
{
    if (rows_.isEmpty())
        return;
    int target = current_;
    if (to == -1) {
        if (current_ <= 0) {
            ui::messages().notice(this, QStringLiteral("Início - Configuração de nota fiscal"), 2);
            target = 0;
        } else {
            target = current_ - 1;
        }
    } else if (to == 1) {
        if (current_ >= rows_.size() - 1)
            ui::messages().notice(this, QStringLiteral("Fim - Configuração de nota fiscal"), 2);
        else
            target = current_ + 1;
    } else {
        target = to == 0 ? 0 : int(rows_.size()) - 1;
    }
    if (target != current_) {
        if (alterando_) {
            // The row left is saved; a refused save keeps its edit and the window stays on it.
            if (!saveCurrent())
                return;
            // The old row is written while still locked, and only then is its lock given up for
            // the target's. If the target is granted, alterando_ stays true and the edit goes on
            // there; going from row 2 to row 3 saves 2 and edits 3. If refused, the window still
            // moves to 3 but is back to browsing.
            releaseLocks();
            if (!lockRow(rows_.at(target).id())) {
                alterando_ = fromControl_ = false;
                current_ = target;
                fillGrid();
                showRow();
                setButtons();
                return;
            }
        }
        current_ = target;
        fillGrid();
        showRow();
        setButtons();
    }
    if (tabs_->currentIndex() == 0)
        grid_->setFocus();
}

bool Confignf::eventFilter(QObject *watched, QEvent *e)
{
    // Runs before the field itself handles the press, so linha_ and coluna_ are already writable
    // when the click reaches them, and the clicked handler of imprimir_ finds the edit open.
    if (e->type() == QEvent::MouseButtonPress && !alterando_ && current_ >= 0)
        startEdit(true);
    // In network mode, entering linha_ or coluna_ asks for the row's lock. A refusal ends any
    // edit, restores the stored values and moves the focus off the field.
    if (e->type() == QEvent::FocusIn && (watched == linha_ || watched == coluna_) && current_ >= 0 && networkMode()
        && !lockRow(rows_.at(current_).id())) {
        alterando_ = fromControl_ = false;
        showRow();
        setButtons();
        button(QStringLiteral("AlterarSalvar"))->setFocus();
    }
    // A click while browsing that could not start an edit changes nothing.
    if (e->type() == QEvent::MouseButtonPress && !alterando_ && watched == imprimir_)
        return true;
    return ui::RecordWindowBase::eventFilter(watched, e);
}

bool Confignf::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        grid_->setFocus();
    return ui::RecordWindowBase::event(e);
}

void Confignf::imprimirConfiguracao()
{
    // Has to precede the find() below, whose result is used without a test.
    registerConfignfLayout();
    reports::Dataset ds;
    ds.columns = {f("numero"), f("campo"), f("linha"), f("coluna"), f("imprimir")};
    // Rows come from rows_, so values typed but not yet saved are not in the listing.
    for (const Row &r : rows_) {
        reports::Row out;
        for (const QString &c : ds.columns)
            out.insert(c, r.value(c));
        ds.rows.append(out);
    }
    const auto layout = reports::ReportRegistry::instance().find(f("Confignf"));
    reports::ReportOutput::instance().preview(layout->layOut(ds), this);
}

void registerConfignfLayout()
{
    // The registration is asked for at each print; the flag makes every call after the first do
    // nothing.
    static bool done = false;
    if (done)
        return;
    done = true;
    reports::ReportRegistry::instance().add(f("Confignf"), [] {
        reports::ReportLayout l;
        l.name = f("Confignf");
        l.title = QStringLiteral("CONFIGURAÇÃO DE NOTA FISCAL");
        l.format = {66, 80};
        using reports::Column;
        Column imprimir;
        imprimir.field = f("imprimir");
        imprimir.heading = QStringLiteral("Imprimir");
        imprimir.width = 8;
        // The logical value is printed as a word, which is why this column is built apart from the
        // helper below; a null value reads as false and prints "Não".
        imprimir.text = [](const reports::Row &r) { return r.value(f("imprimir")).toBool() ? QStringLiteral("Sim") : QStringLiteral("Não"); };
        const auto column = [](const char *field, const QString &heading, int width, Column::Kind kind) {
            Column c;
            c.field = f(field);
            c.heading = heading;
            c.width = width;
            c.kind = kind;
            return c;
        };
        l.columns = {column("numero", QStringLiteral("Nº"), 5, Column::Kind::Number),
                     column("campo", QStringLiteral("Descrição"), 35, Column::Kind::Text),
                     column("linha", QStringLiteral("Linha"), 5, Column::Kind::Number),
                     column("coluna", QStringLiteral("Coluna"), 6, Column::Kind::Number), imprimir};
        return l;
    });
}

} // namespace fat::invoices_out
