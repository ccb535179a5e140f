/*
 * Builds the window over geral.unidade and adds a pair of radio buttons for the field multip. The
 * button ids are the stored values, so the binding turns a row into a checked button and back
 * without a table. A click while browsing passes through chosen(), which first has to get an edit
 * started.
 */
#include "lookup/punidade.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace fat::lookup {

ui::RecordDeclaration Punidade::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("punidade");
    s.table = QStringLiteral("geral.unidade");
    s.key = {QStringLiteral("unid"), QStringLiteral("Unidade de medida")};
    s.key.box = QStringLiteral("Tuni");
    s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
    s.singular = QStringLiteral("Unidade de Medida");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Unidades de Medida");
    s.keyEnding = ui::Gender::Feminine;
    s.duplicateText = QStringLiteral("Unidade de Medida %1 já cadastrada.");
    s.deleteRefusedText = QStringLiteral("Unidade de Medida %1 não pode ser excluida.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::NameUpper;
    return s;
}

Punidade::Punidade(QWidget *parent) : LookupWindow(declaration(), parent)
{
    auto *group = new QGroupBox(QStringLiteral("Multiplicar preço unitário por:"), editPage());
    group->setObjectName(QStringLiteral("Opmultip"));
    auto *layout = new QHBoxLayout(group);
    opmultip_ = new QButtonGroup(this);
    opmultip_->setObjectName(QStringLiteral("Opmultip"));
    // Ids start at 1 in list order: Quantidade is 1 and Peso is 2. Reordering the texts would
    // change the meaning of stored rows.
    int id = 1;
    for (const QString &text : {QStringLiteral("Quantidade"), QStringLiteral("Peso")}) {
        auto *b = new QRadioButton(text, group);
        b->setObjectName(text);
        opmultip_->addButton(b, id++);
        layout->addWidget(b);
    }
    editLayout()->addWidget(group, editLayout()->rowCount(), 0, 1, 2);

    // The group stays enabled while browsing: choosing a button there starts an edit. It is
    // not watched for the focus, so it takes no lock of its own.
    ui::FieldBinding b;
    b.field = QStringLiteral("multip");
    b.widget = group;
    // With no button checked, checkedId() is -1 and the value read is 1.
    b.read = [this]() -> QVariant { return QVariant::fromValue(Decimal(opmultip_->checkedId() == 2 ? 2 : 1)); };
    b.write = [this](const QVariant &v) {
        const qint64 m = v.value<Decimal>().toInteger();
        if (QAbstractButton *button = opmultip_->button(int(m)))
            button->setChecked(true);
        else {
            // A value such as 0 or 3 has no button, so none may stay checked. An exclusive group
            // does not let its checked button be cleared, hence the pause in exclusivity.
            opmultip_->setExclusive(false);
            for (QAbstractButton *button : opmultip_->buttons())
                button->setChecked(false);
            opmultip_->setExclusive(true);
        }
    };
    form().bind(b);
    connect(opmultip_, &QButtonGroup::idClicked, this, &Punidade::chosen);
}

// A new row starts with the quantity as multiplier.
void Punidade::novoRegistro(data::Row &row)
{
    row.setDecimal(QStringLiteral("multip"), Decimal(1));
}

void Punidade::chosen(int id)
{
    // During an edit or inclusion the click already stands, and the binding reads it from the
    // group.
    if (!browsing())
        return;
    QAbstractButton *button = opmultip_->button(id);
    if (!startEditFrom(button)) {
        // No row to edit, or its lock refused: the stored choice comes back.
        showCurrent();
        return;
    }
    // Checked again after the edit has started, so that the user's choice stands even if the
    // stored one was shown meanwhile.
    button->setChecked(true);
}

} // namespace fat::lookup
