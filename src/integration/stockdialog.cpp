/*
 * Asks whether one document is to be posted to stock and carries out the answer through
 * StockGateway. The Posting given by Estoque or Baixaped decides the movement code, the partner's
 * label, the direction and the gateway call. Yes posts at once; when that fails and the stock
 * system does not have the document already, the movement is staged for a later transfer. No
 * withdraws a movement staged before. staged_ carries the number of the waiting movement between
 * these steps, with 0 for none, and result_ keeps the outcome of the posting.
 */
#include "integration/stockdialog.h"

#include "core/dates.h"
#include "data/database.h"
#include "data/table.h"
#include "ui/messages.h"
#include "integration/stockhandoff.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <utility>

namespace fat::integration {

using data::StockGateway;

namespace {

// Without the table the list is empty, and fillList() then adds the fixed code with an empty name.
QList<data::StockType> movementTypes(data::Database &db)
{
    QList<data::StockType> out;
    const QString t = QStringLiteral("geral.tipomov");
    if (!db.dictionary().contains(t))
        return out;
    for (const data::Row &r : data::Table(db, t).rows())
        out.append({r.text(QStringLiteral("tmov")), r.text(QStringLiteral("nome"))});
    return out;
}

} // namespace

StockDialog::StockDialog(data::Database &db, Posting posting, const data::StockDocument &doc,
                         const QString &partnerName, QWidget *parent)
    : QDialog(parent), db_(db), posting_(posting), doc_(doc)
{
    setWindowTitle(caption());
    setModal(true);
    // No close box: the one way out is the button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *grid = new QGridLayout(this);
    auto readOnlyBox = [this](const QString &text) {
        auto *box = new QLineEdit(text, this);
        box->setReadOnly(true);
        return box;
    };
    date_ = readOnlyBox(fat::formatDate(doc.emissao));
    number_ = readOnlyBox(doc.ndoc.trimmed());
    // Also cuts the text already in the box to 15 characters; doc_ keeps the full number for the
    // posting.
    number_->setMaxLength(15);
    tdoc_ = new QComboBox(this);
    tmov_ = new QComboBox(this);
    fillList(tdoc_, StockGateway(db_).documentTypes(), QStringLiteral("NF"));
    // An entry shows EPC, and both kinds of exit show SPV.
    fillList(tmov_, movementTypes(db_), posting == Posting::Entry ? QStringLiteral("EPC") : QStringLiteral("SPV"));
    partnerLabel_ = new QLabel(posting == Posting::Entry ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"), this);
    partner_ = readOnlyBox(partnerName);

    int row = 0;
    // Captures row by reference, so each call fills the next grid row and the button below lands
    // under the last one.
    auto add = [&](QLabel *label, QWidget *w) {
        label->setBuddy(w);
        grid->addWidget(label, row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    };
    add(new QLabel(QStringLiteral("Data"), this), date_);
    add(new QLabel(QStringLiteral("Nº do documento"), this), number_);
    add(new QLabel(QStringLiteral("Tipo do Documento"), this), tdoc_);
    add(new QLabel(QStringLiteral("Tipo de Movimento"), this), tmov_);
    add(partnerLabel_, partner_);

    confirm_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    confirm_->setToolTip(QStringLiteral("Confirma integração de dados"));
    confirm_->setAccessibleName(QStringLiteral("Confirma integração de dados"));
    // Keeps Enter in a box from pressing the button, as a dialog does with auto-default buttons.
    confirm_->setAutoDefault(false);
    grid->addWidget(confirm_, row, 0, 1, 2, Qt::AlignCenter);
    connect(confirm_, &QPushButton::clicked, this, &StockDialog::confirm);

    date_->setFocus();
}

void StockDialog::fillList(QComboBox *list, const QList<data::StockType> &types, const QString &current)
{
    QString name;
    for (const data::StockType &t : types) {
        list->addItem(t.shown(), t.code);
        if (t.code == current)
            name = t.name;
    }
    // Looks for the code stored as item data, since the visible text also holds the name.
    int at = list->findData(current);
    if (at < 0) {
        // A code missing from its table is shown with an empty name.
        list->insertItem(0, data::StockType{current, name}.shown(), current);
        at = 0;
    }
    list->setCurrentIndex(at);
    // The posting writes the fixed code whatever the list shows.
    list->setEnabled(false);
}

// Invoice and order exits share one direction; stageFirst() tells them apart with a separate
// argument.
StockGateway::Direction StockDialog::direction() const
{
    return posting_ == Posting::Entry ? StockGateway::Direction::Entry : StockGateway::Direction::Exit;
}

// Stages the document at most once: a number already in staged_ counts as success. A failure
// leaves 0, so a later call tries again.
bool StockDialog::stageFirst()
{
    if (staged_ != 0)
        return true;
    // The price switch is read at each staging, not kept from the opening of the dialog. The last
    // argument is true only for an order exit.
    const data::StockPosting s = StockGateway(db_).stage(direction(), doc_, data::partPriceOf(StockSwitches::read(db_).precomat),
                                                         posting_ == Posting::OrderExit);
    staged_ = s.ok ? s.numero : 0;
    return s.ok;
}

void StockDialog::confirm()
{
    const auto answer = ui::messages().question(this, QStringLiteral("Atenção !!!"), question(),
                                                ui::Messages::Buttons::YesNo, ui::Messages::Answer::No);
    StockGateway gateway(db_);
    if (answer == ui::Messages::Answer::Yes) {
        // Each branch hands over staged_, so that the posting can take a movement staged earlier;
        // 0 says there is none. Only the invoice exit needs the price switch.
        switch (posting_) {
        case Posting::InvoiceExit: {
            result_ = gateway.postInvoiceExit(doc_, data::partPriceOf(StockSwitches::read(db_).precomat), staged_);
            break;
        }
        case Posting::Entry:
            result_ = gateway.postEntry(doc_, staged_);
            break;
        case Posting::OrderExit:
            result_ = gateway.postOrderExit(doc_, staged_);
            break;
        }
        if (result_.ok) {
            staged_ = 0; // taken by the posting
        } else {
            // Busy past the wait, read-only, refused: the movement waits for the transfer,
            // unless the stock system has it already.
            const bool posted = (doc_.notaId != 0 && result_.error.startsWith(QStringLiteral("Nota já integrada")))
                                || result_.error == StockGateway::transferredMessage();
            // A movement the stock system already has must not wait for the transfer as well, so
            // it is withdrawn: with staged_ at 7, exchange() passes 7 on and leaves 0. The case is
            // recognised by the wording of the gateway's error, so a change to those messages must
            // be made here too.
            if (posted && staged_ != 0)
                gateway.unstage(direction(), doc_.empr, std::exchange(staged_, 0));
            else if (!posted)
                stageFirst();
            QString text = QStringLiteral("Integração com Gerência de Materiais não efetuada.\n%1").arg(result_.error);
            // Tested after the staging attempt, so the user is told of a waiting movement only
            // when there is one.
            if (staged_ != 0)
                text += u'\n' + StockGateway::stagedMessage();
            ui::messages().message(this, QStringLiteral("Atenção !!!"), text, ui::Messages::Icon::Warning);
        }
    } else if (staged_ != 0 && gateway.unstage(direction(), doc_.empr, staged_)) {
        // Reached only when the withdrawal succeeded; otherwise staged_ keeps the number of the
        // movement still waiting.
        staged_ = 0; // declined: nothing is written
    }
    // The dialog closes after either answer, even when the posting failed; result_ and staged_
    // tell what happened.
    accept();
}

// Only the caller name pnotaent makes this an entry; with another name the document is posted as
// an invoice exit.
Estoque::Estoque(data::Database &db, const QString &callerName, const data::StockDocument &invoice,
                 const QString &partnerName, QWidget *parent)
    : StockDialog(db, callerName == u"pnotaent" ? Posting::Entry : Posting::InvoiceExit, invoice, partnerName, parent)
{
    setObjectName(QStringLiteral("Estoque"));
}

Baixaped::Baixaped(data::Database &db, const data::StockDocument &order, const QString &partnerName, QWidget *parent)
    : StockDialog(db, Posting::OrderExit, order, partnerName, parent)
{
    setObjectName(QStringLiteral("Baixaped"));
}

} // namespace fat::integration
