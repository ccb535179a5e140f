/*
 * Shows two dialogs over the order window, one for the payment terms with the resulting
 * installments, the other for the order's remarks. Neither has a cancel: each change goes straight
 * to the order through the window, and the dialogs work on the order it shows. A change of terms
 * also plans the installments again, stores them and fills the grid from what was stored. Both
 * dialogs call setHostEnabled(false) on opening and must give it back exactly once, which done_
 * keeps track of between retorno and the destructor.
 */
#include "orders/condpag.h"

#include "core/dates.h"
#include "data/error.h"
#include "orders/pedidos.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fat::orders {

namespace {

// Centred, no close box, no minimise or maximise: the return button is the only way out.
void setDialogFlags(QDialog *d)
{
    d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog itself blocks nothing; the constructors deal with the order window through
    // setHostEnabled instead.
    d->setWindowModality(Qt::NonModal);
}

QPushButton *returnButton(QDialog *d, const QString &name)
{
    auto *b = new QPushButton(d);
    b->setObjectName(name);
    b->setIcon(QIcon::fromTheme(QStringLiteral("go-previous")));
    b->setToolTip(QStringLiteral("Retorna"));
    // In a dialog push buttons are auto-default, so Enter pressed in a spin box would click this
    // one and leave the dialog.
    b->setAutoDefault(false);
    return b;
}

} // namespace

Condpag::Condpag(Pedidos &window) : QDialog(&window), window_(window)
{
    setObjectName(QStringLiteral("Condpag"));
    setWindowTitle(QStringLiteral("Condições de pagamento"));
    setDialogFlags(this);
    ui::useBrazilianMarks(this);
    auto *layout = new QVBoxLayout(this);
    auto *r = new QHBoxLayout;
    layout->addLayout(r);
    r->addWidget(new QLabel(QStringLiteral("Número de parcelas"), this));
    nparc_ = new QSpinBox(this);
    nparc_->setObjectName(QStringLiteral("Tnparc"));
    nparc_->setRange(0, 999);
    r->addWidget(nparc_);
    r->addWidget(new QLabel(QStringLiteral("Vencendo a cada"), this));
    ndias_ = new QSpinBox(this);
    ndias_->setObjectName(QStringLiteral("Tnumedias"));
    ndias_->setRange(0, 999);
    r->addWidget(ndias_);
    r->addWidget(new QLabel(QStringLiteral("dias"), this));

    auto *modes = new QGroupBox(QStringLiteral("Modo de pagamento"), this);
    modes->setObjectName(QStringLiteral("Opmodopag"));
    auto *m = new QHBoxLayout(modes);
    auto *group = new QButtonGroup(this);
    const char *names[] = {"DD", "DFS", "DFQ"};
    // The button ids run from 1 to 3, the values modopag holds, while the array counts from 0;
    // hence the shift by one here, in mode() and in chosenMode().
    for (int i = 0; i < 3; ++i) {
        modes_[i] = new QRadioButton(QString::fromLatin1(names[i]), modes);
        modes_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        group->addButton(modes_[i], i + 1);
        m->addWidget(modes_[i]);
    }
    layout->addWidget(modes);
    avista_ = new QCheckBox(QStringLiteral("Primeira parcela a vista"), this);
    avista_->setObjectName(QStringLiteral("Tpparc"));
    layout->addWidget(avista_);

    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("GridFichas"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_);
    QPushButton *back = returnButton(this, QStringLiteral("Retorno"));
    layout->addWidget(back, 0, Qt::AlignRight);
    connect(back, &QPushButton::clicked, this, &Condpag::retorno);

    // The window may have no order to show; the controls then keep their initial values.
    const Order *o = window_.shown();
    loading_ = true;
    if (o) {
        nparc_->setValue(o->pedido.nparc);
        ndias_->setValue(o->pedido.ndias);
        // A mode outside 1 to 3 leaves no button checked, and chosenMode() then returns 0.
        if (o->pedido.modopag >= 1 && o->pedido.modopag <= 3)
            modes_[o->pedido.modopag - 1]->setChecked(true);
        avista_->setChecked(o->pedido.avista);
    }
    loading_ = false;
    // The terms are the order's own: they change only while it is included or edited.
    const bool editable = window_.editing();
    for (QWidget *w : {static_cast<QWidget *>(nparc_), static_cast<QWidget *>(ndias_), static_cast<QWidget *>(modes),
                       static_cast<QWidget *>(avista_)})
        w->setEnabled(editable);
    // Connected only now, after the order's values are filled in, so that filling them does not
    // write the terms back.
    connect(nparc_, &QSpinBox::valueChanged, this, &Condpag::termsChanged);
    connect(ndias_, &QSpinBox::valueChanged, this, &Condpag::termsChanged);
    connect(group, &QButtonGroup::idClicked, this, &Condpag::termsChanged);
    connect(avista_, &QCheckBox::toggled, this, &Condpag::termsChanged);

    window_.setHostEnabled(false);
    // Opening the dialog already plans and stores the installments when installmentsWritable()
    // allows it, even if the terms can't be edited.
    atualiza_parcela();
}

Condpag::~Condpag()
{
    // Covers a dialog destroyed without retorno. After retorno the window has been released
    // already, and doing it again here could undo the hold of a dialog opened in the meantime.
    if (!done_)
        window_.setHostEnabled(true);
}

QRadioButton *Condpag::mode(int modopag) const
{
    return modopag >= 1 && modopag <= 3 ? modes_[modopag - 1] : nullptr;
}

int Condpag::chosenMode() const
{
    for (int i = 0; i < 3; ++i)
        if (modes_[i]->isChecked())
            return i + 1;
    return 0;
}

void Condpag::termsChanged()
{
    if (loading_)
        return;
    // This has to come before the refresh, because atualiza_parcela takes the number of
    // installments, the days and the first-payment choice from the order, not from the controls.
    window_.setTerms(nparc_->value(), ndias_->value(), chosenMode(), avista_->isChecked());
    atualiza_parcela();
}

void Condpag::atualiza_parcela()
{
    const Order *o = window_.shown();
    if (!o)
        return;
    const Pedido &p = o->pedido;
    const bool feriado = ui::Session::instance().parametr().logical(QStringLiteral("feriado"));
    // The mode is the one exception: it is read from the buttons, not from the order.
    const QList<PlannedInstallment> rows =
        plannedInstallments(p.emissao, p.nparc, p.ndias, chosenMode(), p.avista, p.totgeral, feriado);
    QList<PlannedInstallment> stored;
    try {
        // When the installments may not be written, the grid is emptied and nothing is planned
        // into it or read from the store.
        if (!window_.installmentsWritable()) {
            grid_->setRowCount(0);
            return;
        }
        // A refused write is reported but does not stop here: the grid still gets whatever the
        // store holds.
        if (const data::WriteResult w = window_.store().rebuildInstallments(p.empr, p.nped, rows); !w)
            ui::messages().message(this, QStringLiteral("ATENÇÃO !!!"),
                                   QStringLiteral("Este registro não pode ser gravado.\n") + w.detail,
                                   ui::Messages::Icon::Critical);
        // The grid shows the rows read back, not the plan, so it can't display installments that
        // were never stored.
        stored = window_.store().installments(p.empr, p.nped);
    } catch (const data::DataError &) {
    }
    // After a DataError stored is still empty, so the grid is cleared rather than left with the
    // old schedule.
    grid_->setRowCount(int(stored.size()));
    for (int i = 0; i < stored.size(); ++i) {
        // The table takes ownership of each item and deletes the one it replaces.
        grid_->setItem(i, 0, new QTableWidgetItem(formatDate(stored[i].vcto)));
        auto *v = new QTableWidgetItem(ui::formatAmount(stored[i].valor, 2));
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(i, 1, v);
    }
}

void Condpag::retorno()
{
    if (done_)
        return;
    // Set before the window is released, so that a second click and the destructor both leave it
    // alone.
    done_ = true;
    window_.setHostEnabled(true);
    // Not close(): the close event comes back here as reject() and would be refused.
    hide();
    // Deletion waits for the event loop, because this runs inside the clicked signal of a button
    // the dialog owns.
    deleteLater();
}

Pedidobs::Pedidobs(Pedidos &window) : QDialog(&window), window_(window)
{
    setObjectName(QStringLiteral("Pedidobs"));
    setWindowTitle(QStringLiteral("Observações"));
    setDialogFlags(this);
    auto *layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Tobs"));
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (const Order *o = window_.shown())
        text_->setPlainText(o->pedido.observa);
    // Read-only rather than disabled, so the remarks can still be selected, copied and scrolled
    // with the keyboard; there are no scroll bars.
    text_->setReadOnly(!window_.editing());
    layout->addWidget(text_);
    QPushButton *back = returnButton(this, QStringLiteral("Final"));
    layout->addWidget(back, 0, Qt::AlignRight);
    connect(back, &QPushButton::clicked, this, &Pedidobs::retorno);
    // Connected after the text is loaded, so loading does not count as a change. From then on
    // every edit passes the whole text to the window, and retorno has nothing left to save.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { window_.setObserva(text_->toPlainText()); });
    window_.setHostEnabled(false);
    text_->setFocus();
}

Pedidobs::~Pedidobs()
{
    // The same guard as in Condpag: the window is released here only if retorno has not done so.
    if (!done_)
        window_.setHostEnabled(true);
}

void Pedidobs::retorno()
{
    if (done_)
        return;
    done_ = true;
    window_.setHostEnabled(true);
    // Not close(): the close event comes back here as reject() and would be refused.
    hide();
    deleteLater();
}

} // namespace fat::orders
