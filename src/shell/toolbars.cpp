/*
 * Draws the program's button rows and the box that picks the current company. The button bars
 * share one base that ties numbered buttons to an exclusive group: a click becomes
 * triggered(number), while setting the value from code only changes which button looks pressed.
 * The company bar keeps no company of its own. It fills its box from the Session, passes the
 * user's choice to the Session, and then shows and announces whatever the Session holds.
 */
#include "shell/toolbars.h"

#include "ui/icons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace fat::shell {

using fat::ui::Session;

QIcon themedIcon(const QStringList &themeNames, QStyle::StandardPixmap fallback)
{
    return fat::ui::commandIcon(themeNames, fallback);
}

OptionToolbar::OptionToolbar(const QString &name, QWidget *parent) : QWidget(parent), group_(new QButtonGroup(this))
{
    setObjectName(name);
    group_->setExclusive(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addStretch();
    // idClicked comes from clicks, including click() called from code, and not from setChecked();
    // so press() emits triggered and setValue() stays silent.
    connect(group_, &QButtonGroup::idClicked, this, &OptionToolbar::triggered);
}

QToolButton *OptionToolbar::addOption(int number, const QString &tooltip, const QIcon &icon)
{
    auto *b = new QToolButton(this);
    // The bar's name and the number make the object name, for example pmprinci_3.
    b->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(number));
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    group_->addButton(b, number);
    buttons_.insert(number, b);
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    // The stretch added by the constructor must stay last to keep the buttons at the left. With
    // two buttons the layout counts 3 items, so the third goes in at index 2, just before the
    // stretch.
    layout->insertWidget(layout->count() - 1, b);
    return b;
}

int OptionToolbar::value() const
{
    // The group answers -1 when no button is checked, which becomes 0 here; option numbers
    // therefore have to start at 1.
    const int id = group_->checkedId();
    return id < 0 ? 0 : id;
}

void OptionToolbar::setValue(int number)
{
    if (number == 0) {
        // An exclusive group cannot uncheck its last button.
        group_->setExclusive(false);
        for (QToolButton *b : std::as_const(buttons_))
            b->setChecked(false);
        group_->setExclusive(true);
        return;
    }
    // A number with no button changes nothing: the button pressed before stays pressed.
    if (QToolButton *b = buttons_.value(number))
        b->setChecked(true);
}

void OptionToolbar::press(int number)
{
    QToolButton *b = buttons_.value(number);
    // An unknown number, a disabled button or a disabled bar makes this a silent no-op. Otherwise
    // click() checks the button and emits triggered, even if it was already the pressed one.
    if (b && b->isEnabled() && isEnabled())
        b->click();
}

Pmprinci::Pmprinci(QWidget *parent) : OptionToolbar(QStringLiteral("pmprinci"), parent)
{
    setMinimumWidth(800);
    addOption(1, QStringLiteral("Empresas"), themedIcon({QStringLiteral("go-home")}, QStyle::SP_DirHomeIcon));
    addOption(2, QStringLiteral("Pedidos não atendidos"),
              themedIcon({QStringLiteral("document-open-recent"), QStringLiteral("x-office-calendar")},
                         QStyle::SP_FileDialogDetailedView));
    addOption(3, QStringLiteral("Clientes"), themedIcon({QStringLiteral("system-users")}, QStyle::SP_DirIcon));
    addOption(4, QStringLiteral("Ferramentas"),
              themedIcon({QStringLiteral("preferences-system")}, QStyle::SP_FileDialogContentsView));
    addOption(5, QStringLiteral("Calculadora"),
              themedIcon({QStringLiteral("accessories-calculator")}, QStyle::SP_ComputerIcon));
    QToolButton *exit = addOption(6, QStringLiteral("Encerra este programa"),
                                  themedIcon({QStringLiteral("application-exit"), QStringLiteral("system-log-out")},
                                             QStyle::SP_DialogCloseButton));
    exit->setCursor(Qt::PointingHandCursor);
    addOption(7, QStringLiteral("Notas Fiscais"), themedIcon({QStringLiteral("x-office-document")}, QStyle::SP_FileIcon));
    addOption(8, QStringLiteral("Fichas de compensação"),
              themedIcon({QStringLiteral("x-office-spreadsheet")}, QStyle::SP_FileDialogListView));
    addOption(9, QStringLiteral("Duplicatas"), themedIcon({QStringLiteral("edit-copy")}, QStyle::SP_FileDialogListView));
    addOption(10, QStringLiteral("Materiais"), themedIcon({QStringLiteral("package-x-generic")}, QStyle::SP_DriveHDIcon));
    addOption(11, QStringLiteral("Fornecedores"), themedIcon({QStringLiteral("x-office-address-book"), QStringLiteral("contact-new")},
                                                        QStyle::SP_DirLinkIcon));
}

// Touches only the buttons tied to a right; the others keep their state. Each number used here
// must be one the constructor added, because button() gives null for an unknown number and the
// result is used without a test.
void Pmprinci::applyRights(const fat::ui::UserRights &rights)
{
    button(2)->setEnabled(rights.pedidos);
    button(7)->setEnabled(rights.notas);
    button(8)->setEnabled(rights.fichas);
    button(9)->setEnabled(rights.duplicat);
    button(1)->setEnabled(rights.cadastros);
    button(3)->setEnabled(rights.cadastros);
    button(10)->setEnabled(rights.cadastros);
}

Ferramen::Ferramen(QWidget *parent) : OptionToolbar(QStringLiteral("ferramen"), parent)
{
    setMinimumWidth(800);
    addOption(1, QStringLiteral("Reorganizaçâo de dados"),
              themedIcon({QStringLiteral("view-refresh")}, QStyle::SP_BrowserReload));
    addOption(2, QStringLiteral("Cópia de segurança"),
              themedIcon({QStringLiteral("document-save-as")}, QStyle::SP_DialogSaveButton));
    addOption(3, QStringLiteral("Arquivo morto"), themedIcon({QStringLiteral("user-trash")}, QStyle::SP_TrashIcon));
    addOption(4, QStringLiteral("Recuperaçâo de dados"),
              themedIcon({QStringLiteral("document-revert"), QStringLiteral("help-browser")},
                         QStyle::SP_DialogResetButton));
    QToolButton *back = addOption(5, QStringLiteral("Encerra este programa"),
                                  themedIcon({QStringLiteral("go-previous")}, QStyle::SP_ArrowBack));
    back->setCursor(Qt::PointingHandCursor);
    addOption(6, QStringLiteral("Parârmetros do sistema"),
              themedIcon({QStringLiteral("preferences-other"), QStringLiteral("document-properties")},
                         QStyle::SP_FileDialogInfoView));
    addOption(7, QStringLiteral("Configuraçôes de vídeo"),
              themedIcon({QStringLiteral("video-display")}, QStyle::SP_DesktopIcon));
    addOption(8, QStringLiteral("Senhas do sistema"),
              themedIcon({QStringLiteral("dialog-password"), QStringLiteral("system-lock-screen")},
                         QStyle::SP_MessageBoxWarning));
    addOption(9, QStringLiteral("Impressoras"), themedIcon({QStringLiteral("printer")}, QStyle::SP_DriveNetIcon));
}

namespace {
// Refreshes its list each time it is opened, so the box shows the company of the moment.
class CompanyBox : public QComboBox
{
public:
    CompanyBox(Pmenuemp *bar, QWidget *parent) : QComboBox(parent), bar_(bar) {}
    void showPopup() override
    {
        // Reloading has to come before the base call, which opens the list from the items present
        // at that moment.
        bar_->refresh();
        QComboBox::showPopup();
    }

private:
    Pmenuemp *bar_;
};
} // namespace

Pmenuemp::Pmenuemp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pmenuemp"));
    setMinimumWidth(800);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Empresa:"), this));
    box_ = new CompanyBox(this, this);
    box_->setObjectName(QStringLiteral("Tempresa"));
    box_->setEditable(false);
    box_->setToolTip(QStringLiteral("Empresa desejada"));
    box_->setMinimumContentsLength(50);
    box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    layout->addWidget(box_);
    layout->addStretch();
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so refresh()
    // and showCurrent() can move the box without coming back into choose().
    connect(box_, &QComboBox::activated, this, &Pmenuemp::choose);
    connect(&Session::instance(), &Session::companyChanged, this, [this] { refresh(); });
}

void Pmenuemp::refresh()
{
    // Clearing and refilling move the current index; the blocker keeps those passing values from
    // anyone listening to the box.
    const QSignalBlocker blocker(box_);
    box_->clear();
    const QList<fat::data::Row> companies = Session::instance().companies();
    for (const fat::data::Row &row : companies) {
        const QString numero = row.text(QStringLiteral("numero"));
        // The number is padded to three places for display, so 7 appears as two blanks and 7
        // before the dash. The item's data keeps it unpadded, which is the form showCurrent()
        // compares and choose() passes on.
        box_->addItem(numero.rightJustified(3, u' ') + QStringLiteral(" - ") + row.text(QStringLiteral("razao")).trimmed(),
                      numero);
    }
    if (companies.isEmpty())
        box_->addItem(QStringLiteral("    - "), QString()); // no company: an empty code and name
    showCurrent();
}

void Pmenuemp::showCurrent()
{
    const Session &s = Session::instance();
    // Item 0 is the fallback, both when the session has no company and when its number is not in
    // the list.
    int index = 0;
    if (s.hasCompany()) {
        for (int i = 0; i < box_->count(); ++i)
            if (box_->itemData(i).toString() == s.companyNumero()) {
                index = i;
                break;
            }
    }
    box_->setCurrentIndex(index);
}

void Pmenuemp::openBar()
{
    Session::instance().selectFirstCompany();
    // Refreshing here fills the box without depending on companyChanged being emitted by the
    // selection.
    refresh();
}

void Pmenuemp::choose(int index)
{
    const QString numero = box_->itemData(index).toString();
    // The placeholder item has an empty number; with no companies at all there is nothing to
    // select or announce.
    if (numero.isEmpty() && Session::instance().companies().isEmpty())
        return;
    Session::instance().selectCompany(numero);
    // The box is set from the session and not from `index`, so it shows the company the session
    // really holds after the request. The signal below carries that same number.
    showCurrent();
    emit companyChosen(Session::instance().companyNumero());
}

} // namespace fat::shell
