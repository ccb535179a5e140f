/*
 * Posts printed invoices to the fiscal books from two windows, one for outgoing and one for
 * incoming invoices, which differ in their Book. The FiscalPosting made with the window settles
 * whether rows go straight into the books or into staging, and serves each run until the window
 * closes. run() collects bounds and confirmation, announces the mode, posts, and then reports a
 * failure, or success with the invoices left out.
 */
#include "integration/intfisca.h"

#include "core/text.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QLineEdit>

namespace fat::integration {

using ui::Messages;
using ui::messages;

FiscalPostingWindow::FiscalPostingWindow(data::Database &db, Book book, QWidget *parent)
    : RunWindow(book == Book::Outgoing ? QStringLiteral("intfisca") : QStringLiteral("intfisce"),
                book == Book::Outgoing ? QStringLiteral("Integração escrita fiscal - Saídas")
                                       : QStringLiteral("Integração escrita fiscal - Entradas"),
                parent),
      db_(db), book_(book), posting_(std::make_unique<FiscalPosting>(db, book))
{
    // Number bounds compare as text in ten characters, which matches numeric order only when
    // right-aligned: unpadded, "9" would sort after "10". A typed 123 becomes seven blanks and 123
    // when the box is left.
    for (QLineEdit *box : {notaini(), notafim()})
        connect(box, &QLineEdit::editingFinished, this, [box] { box->setText(alignRight(box->text(), 10)); });
    setFocusProxy(notaini());
    notaini()->setFocus();
}

FiscalPostingWindow::~FiscalPostingWindow() = default;

// Numbers are stored padded on the left, so each is trimmed for its line, as in "123 - why". An
// empty list would give the heading alone, which is why run() asks first.
QString FiscalPostingWindow::skippedText(const QList<FiscalSkip> &skipped)
{
    QStringList lines{QStringLiteral("Notas fiscais não integradas:")};
    for (const FiscalSkip &s : skipped)
        lines << QStringLiteral("%1 - %2").arg(s.nota.trimmed(), s.why);
    return lines.join(u'\n');
}

void FiscalPostingWindow::run()
{
    // Leaving a box pads it, but a run can start while a box still has the focus, so the limits
    // are aligned again before they are read.
    alignLimits();
    InvoiceBounds bounds;
    if (!period(&bounds.from, &bounds.to))
        return;
    bounds.first = notaini()->text();
    bounds.last = notafim()->text();
    if (!confirmed())
        return;
    // Either message is only a notice of the mode: the posting follows in both cases, into staging
    // when remoto() is true.
    if (remoto())
        messages().message(this, QStringLiteral("Atenção ..."),
                           QStringLiteral("Integração remota. Escrita fiscal não está implantado."),
                           Messages::Icon::Critical);
    else
        messages().message(this, QStringLiteral("Atenção ..."),
                           book_ == Book::Outgoing ? QStringLiteral("O arquivo de saídas do Escrita Fiscal será atualizado.")
                                                   : QStringLiteral("O arquivo de entradas do Escrita Fiscal será atualizado."),
                           Messages::Icon::Warning);
    const QString empr = ui::Session::instance().companyNumero();
    busy([&](const std::function<void(int, int)> &progress) { result_ = posting_->post(empr, bounds, progress); });
    // On failure the run ends here, so neither the completion message nor a list of skipped
    // invoices follows.
    if (!result_.ok) {
        messages().message(this, QStringLiteral("Atenção ..."),
                           QStringLiteral("Integração não efetuada.\n%1").arg(result_.error), Messages::Icon::Warning);
        return;
    }
    messages().message(this, QStringLiteral("Atenção ..."), QStringLiteral("Integração concluída."),
                       Messages::Icon::Information);
    // Skipped invoices do not make a run fail, so they are listed after the message of success.
    if (!result_.skipped.isEmpty())
        messages().message(this, QStringLiteral("Atenção ..."), skippedText(result_.skipped),
                           Messages::Icon::Information);
}

namespace {

// The presence of the fiscal books is not a condition here, since without them the posting goes to
// the staging tables.
data::Database *openable(QWidget *parent)
{
    if (!RunWindow::integraPermitida(parent))
        return nullptr;
    return ui::Session::instance().database();
}

} // namespace

Intfisca::Intfisca(data::Database &db, QWidget *parent) : FiscalPostingWindow(db, Book::Outgoing, parent) {}

Intfisca *Intfisca::create(QWidget *parent)
{
    data::Database *db = openable(parent);
    return db ? new Intfisca(*db, parent) : nullptr;
}

Intfisce::Intfisce(data::Database &db, QWidget *parent) : FiscalPostingWindow(db, Book::Incoming, parent) {}

Intfisce *Intfisce::create(QWidget *parent)
{
    data::Database *db = openable(parent);
    return db ? new Intfisce(*db, parent) : nullptr;
}

} // namespace fat::integration
