#include "docwindow/invoicewindow.h"

#include "data/database.h"
#include "data/error.h"
#include "ui/session.h"

#include <QLineEdit>

namespace fat::docwindow {

InvoiceWindow::InvoiceWindow(const QString &windowName, QWidget *parent)
    : DocumentWindow(windowName, QStringLiteral("fatura.nota"), u'R', parent), store_(data::Database::current())
{
}

// header form

void InvoiceWindow::bindHeader(std::function<documents::Nota *()> edited, std::function<void()> refresh)
{
    edited_ = edited;
    bind::connectLists(this, bound_, std::move(edited), std::move(refresh));
}

void InvoiceWindow::showBound(bool lists)
{
    if (!lists) {
        const std::optional<data::Row> company = ui::Session::instance().company();
        box(QStringLiteral("Tempresa"))->setText(company ? company->text(QStringLiteral("razao")) : QString());
    }
    bind::showFields(*this, bound_, shown_ ? &shown_->nota : nullptr, lists);
}

void InvoiceWindow::setTotalsTypable(bool typable)
{
    for (const char *name : {"Tbaseicms", "Ttoticms", "Tpesoliq"})
        box(QString::fromLatin1(name))->setReadOnly(!typable);
}

void InvoiceWindow::onTypedTotals(std::function<void(QLineEdit *, const Decimal &)> typed)
{
    for (const char *name : {"Tbaseicms", "Ttoticms", "Tpesoliq"}) {
        QLineEdit *b = box(QString::fromLatin1(name));
        connect(b, &QLineEdit::textEdited, this, [this, b, typed](const QString &text) {
            if (!edited_())
                return;
            if (const std::optional<Decimal> v = ui::parseAmount(text))
                typed(b, v->rounded(bind::decimals(b)));
        });
    }
}

void InvoiceWindow::takeAgent(int vend, const QVariant &key)
{
    shown_->nota.vend = vend;
    try {
        if (const std::optional<data::Row> a = db().table(QStringLiteral("geral.comissio"))
                                                   .first(data::Filter().equal(QStringLiteral("vend"), key).limit(1)))
            shown_->nota.pcomi = a->decimal(QStringLiteral("perc"));
    } catch (const data::DataError &) {
    }
}

} // namespace fat::docwindow
