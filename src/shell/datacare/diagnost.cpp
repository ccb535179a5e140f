/*
 * Builds a window of check boxes from a table of titles and labels, one group box for each title,
 * side by side above the two buttons. The boxes are also gathered in one flat list, in the order
 * of the table.
 */
#include "shell/datacare/diagnost.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace fat::datacare {

Diagnost::Diagnost(QWidget *parent) : WorkWindow(QStringLiteral("diagnost"), parent)
{
    setDisables(fat::ui::Target::MenuBar);
    // The window's content lives in this table: another label here gives another check box with no
    // change to the loops below.
    const QList<QPair<QString, QStringList>> groups = {
        {QStringLiteral("Cadastros"),
         {QStringLiteral("Empresas"), QStringLiteral("Materiais"), QStringLiteral("Clientes"),
          QStringLiteral("Fornecedores"), QStringLiteral("Comissionados")}},
        {QStringLiteral("Tabelas"),
         {QStringLiteral("Categorias"), QStringLiteral("Classificações"), QStringLiteral("Unidades de medida"),
          QStringLiteral("Embalagens"), QStringLiteral("Tipos de clientes/fornecedor"),
          QStringLiteral("Ramos de atividade"), QStringLiteral("Tipos de comissionado"),
          QStringLiteral("Tipos de movimentação"), QStringLiteral("Códigos da tributação"),
          QStringLiteral("Naturezas da operação"), QStringLiteral("Transportadoras"), QStringLiteral("Bancos"),
          QStringLiteral("Estados"), QStringLiteral("Mensagens")}},
        {QStringLiteral("Lançamentos"),
         {QStringLiteral("Notas fiscais"), QStringLiteral("Pedidos"), QStringLiteral("Fichas de compensação"),
          QStringLiteral("Duplicatas")}},
    };
    auto *row = new QHBoxLayout;
    for (const auto &[label, boxes] : groups) {
        auto *group = new QGroupBox(label, this);
        auto *v = new QVBoxLayout(group);
        for (const QString &text : boxes) {
            auto *check = new QCheckBox(text, group);
            v->addWidget(check);
            // The group titles are not kept in the list, so a position counts through the groups:
            // the five boxes of Cadastros take 0 to 4, and Categorias, first of the next group, is
            // 5.
            checks_ << check;
        }
        // The stretch takes up the spare height, so the shorter groups keep their boxes at the top
        // next to the longest one.
        v->addStretch();
        row->addWidget(group);
    }
    inicia_ = new QPushButton(QStringLiteral("Inicia"), this);
    inicia_->setToolTip(QStringLiteral("Inicia recuperação de arquivos"));
    fecha_ = new QPushButton(QStringLiteral("Fecha"), this);
    fecha_->setToolTip(QStringLiteral("Fecha esta janela"));
    // No recovery is defined: the start button does nothing.
    connect(fecha_, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(inicia_);
    buttons->addWidget(fecha_);
    auto *box = new QVBoxLayout(this);
    box->addLayout(row);
    box->addLayout(buttons);
}

} // namespace fat::datacare
