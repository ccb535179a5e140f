/*
 * Runs the customer register: a list with quick searches and a status filter, an edit page with
 * three address pages, and a billing page with the customer's usual materials. The constructor
 * builds the controls and binds them to form fields, so the later checks read values through the
 * form. Controls left usable while browsing start an edit when entered, and a change that started
 * none is undone by revertIfBrowsing(). checkBox() and checkKey() test an edit, presalva() the
 * whole record and writeRelated() the stored rows. checkingWork_ silences the material checks
 * while code itself fills the lines.
 */
#include "masters/pcliente.h"

#include "core/text.h"
#include "data/database.h"
#include "data/error.h"
#include "masters/mastercontrols.h"
#include "masters/masterrules.h"
#include "ui/format.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace fat::masters {

using data::Filter;
using data::Row;
using data::WriteResult;

namespace {
// The part before the dot names the database; NumberCombo::fill() and hasDocuments() cut it off
// with section() to ask whether that database is there.
const QString Clientes = QStringLiteral("geral.clientes");
const QString Prodclie = QStringLiteral("fatura.prodclie");
const QString Material = QStringLiteral("geral.material");
const QString AtencaoExcl = QStringLiteral("Atenção !!!");
const QString AtencaoDots = QStringLiteral("Atenção ...");
// The mask has twelve places, the length to which addPhone() aligns the numbers; change both
// together.
const QString FoneMask = QStringLiteral("(####)-####.####");
const QString CpfMask = QStringLiteral("999 999 999-99");
const QString Clie = QStringLiteral("clie");

QString codigo6(qint64 code) { return alignRight(QString::number(code), 6); }
QVariant dec(qint64 v) { return QVariant::fromValue(Decimal(v)); }

// The statistics' picture: 999,999,999.99.
QString valorText(const Decimal &value)
{
    // 1234567.891 rounds to 1234567.89; the cents are set aside and commas go in from the right,
    // giving 1,234,567.89. The sign goes on last: with it in the string, -123456 would come out as
    // -,123,456.
    const Decimal d = value.rounded(2);
    QString whole = d.abs().toString(2);
    const QString cents = whole.mid(whole.size() - 2);
    whole.chop(3);
    for (int at = int(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    return (d.isNegative() ? QStringLiteral("-") : QString()) + whole + u'.' + cents;
}
} // namespace

// ---------------------------------------------------------------------------------------

NumberCombo::NumberCombo(const QString &objectName, const QString &table, const QString &codeField,
                         const QString &nameField, int width, QWidget *parent)
    : QComboBox(parent), table_(table), codeField_(codeField), nameField_(nameField), width_(width)
{
    // The numeric counterpart of CodeCombo: 0 stands for no code, and codePicked comes only from a
    // user's pick or the Delete key.
    setObjectName(objectName);
    setEditable(false);
    fill();
    connect(this, &QComboBox::activated, this, [this](int index) {
        code_ = index < 0 ? 0 : itemData(index).toLongLong();
        emit codePicked(code_);
    });
}

void NumberCombo::fill()
{
    const QSignalBlocker block(this);
    clear();
    data::Database &db = data::Database::current();
    // A table missing from the dictionary, or whose database is absent, leaves the list empty
    // instead of being queried; "fatura.transpor" asks for the database "fatura". The held code
    // still shows, as showCode() runs either way.
    if (db.dictionary().contains(table_) && db.hasDatabase(table_.section(u'.', 0, 0)))
        for (const Row &r : db.table(table_).rows(Filter().orderBy({codeField_}))) {
            // The integer goes in as item data, so findData() compares numbers and the padding of
            // the label plays no part.
            const qint64 code = r.decimal(codeField_).toInteger();
            addItem(alignRight(QString::number(code), width_) + QStringLiteral(" - ") + r.text(nameField_).trimmed(),
                    code);
        }
    showCode();
}

void NumberCombo::setCode(qint64 code)
{
    code_ = code;
    showCode();
}

void NumberCombo::showCode()
{
    const QSignalBlocker block(this);
    setCurrentIndex(findData(code_));
    // A code no row holds still shows, with an empty name (0 as "    0 - ").
    setPlaceholderText(alignRight(QString::number(code_), width_) + QStringLiteral(" - "));
}

ui::FieldBinding &NumberCombo::bindTo(ui::RecordForm &form, const QString &field)
{
    ui::FieldBinding b;
    b.field = field;
    b.widget = this;
    b.read = [this]() -> QVariant { return dec(code_); };
    b.write = [this](const QVariant &v) { setCode(v.value<Decimal>().toInteger()); };
    b.setEditable = nullptr;
    return form.bind(b);
}

void NumberCombo::keyPressEvent(QKeyEvent *event)
{
    if (clearsOnDelete && event->key() == Qt::Key_Delete) {
        setCode(0);
        emit codePicked(0);
        return;
    }
    QComboBox::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------

ui::RecordDeclaration Pcliente::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("pcliente");
    s.table = Clientes;
    s.key = {Clie, QStringLiteral("Código")};
    s.key.box = QStringLiteral("Tcodi");
    s.key.labelName = QStringLiteral("Lcodi");
    // Six digits here go with codigo6(), with the 999999 limit of the code search and with the
    // copy box; widen them together.
    s.key.digits = 6;
    s.key.numberText = &codigo6;
    s.name = {QStringLiteral("fanta"), QStringLiteral("Nome Fantasia")};
    s.name.box = QStringLiteral("Tfanta");
    s.singular = QStringLiteral("Cliente");
    s.gender = ui::Gender::Masculine;
    s.plural = QStringLiteral("Clientes");
    s.keyHeader = QStringLiteral("Código");
    s.keyEnding = ui::Gender::Masculine;
    s.deleteQuestion = ui::RecordDeclaration::DeleteQuestion::KeyOnly;
    s.deleteRefusedText = QStringLiteral("Código %1 não pode ser excluido.   Arquivo XXX utilizando este CLIENTE.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::Code;
    s.duplicateRefusedText = QStringLiteral(
        "Campo Código NÃO INFORMADO  ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
    const auto fone = [](const QVariant &v) { return ui::applyMask(v.toString(), FoneMask); };
    // The order matters: orderOnHeadings() takes column 0 for the key and column 1 for the name.
    s.listColumns = {{Clie, QStringLiteral("Código")},
                     {QStringLiteral("fanta"), QStringLiteral("Nome")},
                     {QStringLiteral("fone1"), QStringLiteral("Telefone"), fone},
                     {QStringLiteral("contato"), QStringLiteral("Contato")}};
    return s;
}

ui::ItemListDeclaration Pcliente::materialList()
{
    ui::ItemListDeclaration l;
    l.table = Prodclie;
    // The lines belong to the customer through clie in both tables. The name column is filled by
    // lookupDisplay() from the material's own row.
    l.linkFields = {Clie};
    l.mainFields = {Clie};
    l.columns = {{QStringLiteral("item"), QStringLiteral("Material"), {}, true},
                 {QStringLiteral("nomeitem"), QStringLiteral("Nome"), {}, false}};
    l.codeField = QStringLiteral("item");
    l.nameField = QStringLiteral("nomeitem");
    l.rows = 30;
    l.tipNoun = QStringLiteral("material");
    l.questionNoun = QStringLiteral("Material");
    return l;
}

QStringList Pcliente::documentTables()
{
    // hasDocuments() searches these by clie, so a table added here must have that field; a
    // customer found in one of them keeps its code.
    return {QStringLiteral("fatura.nota"), QStringLiteral("fatura.pedidos"), QStringLiteral("fatura.duplicat"),
            QStringLiteral("fatura.fichas"), QStringLiteral("fatura.comissao")};
}

// Makes the caption and the box in one grid row, binds the box and enters it in boxes_ under its
// field. `field` must be in the table's definition, since the result of the lookup is
// dereferenced. The box starts read-only with the window's event filter on it. A maxLength of 0
// sets no limit here.
QLineEdit *Pcliente::addBox(QWidget *page, QGridLayout *grid, int row, const QString &field, const QString &label,
                            const QString &mask, bool upper, int maxLength)
{
    auto *caption = new QLabel(label, page);
    auto *edit = new QLineEdit(page);
    edit->setObjectName(u'T' + field);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    form().bindText(*tableDef().field(field), edit, mask, upper);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(true);
    edit->installEventFilter(this);
    boxes_.insert(field, edit);
    return edit;
}

void Pcliente::addPhone(const QString &field, const QString &label)
{
    QLineEdit *edit = addTextBox({field, label, FoneMask});
    boxes_.insert(field, edit);
    // Stored right-aligned in twelve characters, blank-filled on the left.
    if (auto *b = const_cast<ui::FieldBinding *>(form().find(field))) {
        // The original reader is copied first; calling b->read inside its replacement would call
        // itself without end. Ten typed digits come back with two blanks in front, and an empty
        // box as an empty text, not as twelve blanks.
        const auto plain = b->read;
        b->read = [plain]() -> QVariant {
            const QString t = plain().toString().trimmed();
            return t.isEmpty() ? QString() : alignRight(t, 12);
        };
        // Writing back what was read moves the digits to their aligned places in the box. The
        // binding is looked up at each call, so no pointer into the form is kept while later boxes
        // are still being bound.
        connect(edit, &QLineEdit::editingFinished, this, [this, field] {
            if (browsing())
                return;
            const ui::FieldBinding *fb = form().find(field);
            fb->write(fb->read());
        });
    }
}

Pcliente::Pcliente(QWidget *parent) : ItemListRecordWindow(declaration(), materialList(), parent)
{
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    boxes_.insert(Clie, keyBox());
    boxes_.insert(QStringLiteral("fanta"), nameBox());

    ui::RecordBox razao{QStringLiteral("nome"), QStringLiteral("R.Social")};
    razao.box = QStringLiteral("Trazao");
    QLineEdit *razaoBox = addTextBox(razao);
    boxes_.insert(QStringLiteral("nome"), razaoBox);
    // The corporate name comes before the trade name, in place and in the Tab order.
    {
        QGridLayout *grid = editLayout();
        // Both rows are read before the widgets are taken out, as the grid then no longer knows
        // their places. The captions are found through their buddy box. With the trade name in row
        // 1 and the corporate name in row 2, the two end up swapped.
        const int nameRow = [&] {
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(nameBox()), &r, &c, &rs, &cs);
            return r;
        }();
        QWidget *nameLabel = nullptr;
        for (QLabel *l : editPage()->findChildren<QLabel *>())
            if (l->buddy() == nameBox())
                nameLabel = l;
        QWidget *razaoLabel = nullptr;
        for (QLabel *l : editPage()->findChildren<QLabel *>())
            if (l->buddy() == razaoBox)
                razaoLabel = l;
        int razaoRow = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(razaoBox), &razaoRow, &c, &rs, &cs);
        for (QWidget *w : {nameLabel, static_cast<QWidget *>(nameBox()), razaoLabel, static_cast<QWidget *>(razaoBox)})
            if (w)
                grid->removeWidget(w);
        if (razaoLabel)
            grid->addWidget(razaoLabel, nameRow, 0);
        grid->addWidget(razaoBox, nameRow, 1);
        if (nameLabel)
            grid->addWidget(nameLabel, razaoRow, 0);
        grid->addWidget(nameBox(), razaoRow, 1);
        // The two calls chain key, corporate name and trade name; they must run in this order,
        // each placing its second box right after its first.
        setTabOrder(keyBox(), razaoBox);
        setTabOrder(razaoBox, nameBox());
    }

    boxes_.insert(QStringLiteral("contato"), addTextBox({QStringLiteral("contato"), QStringLiteral("Contato")}));
    addPhone(QStringLiteral("fone1"), QStringLiteral("Telefones"));
    addPhone(QStringLiteral("fone2"), QString());
    addPhone(QStringLiteral("fax1"), QStringLiteral("Fax"));
    addPhone(QStringLiteral("fax2"), QString());
    for (const char *f : {"email", "home"}) {
        QLineEdit *e = addTextBox({QString::fromLatin1(f), f[0] == 'e' ? QStringLiteral("E-Mail") : QStringLiteral("Home Page")});
        e->setMaxLength(55);
        boxes_.insert(QString::fromLatin1(f), e);
    }

    auto *rl = new QLabel(QStringLiteral("Ramo de Atividade"), editPage());
    ramo_ = new CodeCombo(QStringLiteral("Tramo"), QStringLiteral("geral.ramoativ"), QStringLiteral("codigo"),
                          QStringLiteral("descr"), editPage());
    addEditRow(rl, ramo_);
    auto *tl = new QLabel(QStringLiteral("Tipo de Cliente"), editPage());
    tipo_ = new CodeCombo(QStringLiteral("Ttipo"), QStringLiteral("geral.tipocf"), QStringLiteral("codigo"),
                          QStringLiteral("descr"), editPage());
    addEditRow(tl, tipo_);
    for (CodeCombo *c : {ramo_, tipo_}) {
        c->bindTo(form(), c == ramo_ ? QStringLiteral("ramo") : QStringLiteral("tipo"));
        watch(c);
        connect(c, &CodeCombo::codePicked, this, [this] { revertIfBrowsing(); });
    }
    auto *vl = new QLabel(QStringLiteral("Comissionado"), editPage());
    vend_ = new NumberCombo(QStringLiteral("Tvend"), QStringLiteral("geral.comissio"), QStringLiteral("vend"),
                            QStringLiteral("nome"), 4, editPage());
    addEditRow(vl, vend_);

    // The purchase statistics: shown only; the outgoing invoices keep them.
    addEditRow(nullptr, addStatistics(editPage(), {QStringLiteral("Última Compra"), QStringLiteral("Maior Compra")},
                                       {QStringLiteral("Tduco"), QStringLiteral("Tvuco"), QStringLiteral("Tdmco"),
                                        QStringLiteral("Tvmco")},
                                       statistics_));

    // The three address pages; the CPF box of each edits the one field cpf.
    const AddressPages addresses = addAddressPages(
        this, QStringLiteral("C.N.P.J."),
        [this](QWidget *page, QGridLayout *grid, int row, const QString &field, const QString &label,
               const QString &mask, bool upper) { return addBox(page, grid, row, field, label, mask, upper); },
        [this](QLineEdit *cpf) { form().bindText(*tableDef().field(QStringLiteral("cpf")), cpf, CpfMask); });
    addresses_ = addresses.tabs;
    cpf_ = addresses.cpf;
    // One box is enough to stand for the field, as the other two follow its text through
    // addAddressPages().
    boxes_.insert(QStringLiteral("cpf"), cpf_.first());
    // The main and delivery UF boxes start an edit when entered, by Tab as by a click.
    for (const char *uf : {"esta", "estae"})
        if (QLineEdit *b = box(QString::fromLatin1(uf)))
            startEditOnEntry(this, b);
    addEditRow(nullptr, addresses_);
    vend_->bindTo(form(), QStringLiteral("vend"));
    watch(vend_);
    connect(vend_, &NumberCombo::codePicked, this, [this] { revertIfBrowsing(); });
    // Qt moves a filter that is installed again to the front, so for this list the window's
    // eventFilter() runs before the edit starter that watch() put in last.
    vend_->installEventFilter(this);

    // The billing page: billing defaults and the usual materials.
    billing_ = new QWidget;
    billing_->setObjectName(QStringLiteral("PageFaturamento"));
    auto *bl = new QGridLayout(billing_);
    int br = 0;
    const auto shown = [&](const QString &label, const QString &name) {
        auto *e = new QLineEdit(billing_);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        bl->addWidget(new QLabel(label, billing_), br, 0);
        bl->addWidget(e, br++, 1, 1, 3);
        return e;
    };
    QLineEdit *fCodi = shown(QStringLiteral("Código"), QStringLiteral("Tcodi_fat"));
    QLineEdit *fNome = shown(QStringLiteral("R.Social"), QStringLiteral("Trazao_fat"));
    QLineEdit *fFanta = shown(QStringLiteral("Nome Fantasia"), QStringLiteral("Tfanta_fat"));
    // These three boxes are not bound to the form; they follow textChanged, which covers typing as
    // well as values set by code.
    connect(keyBox(), &QLineEdit::textChanged, fCodi, &QLineEdit::setText);
    connect(box(QStringLiteral("nome")), &QLineEdit::textChanged, fNome, &QLineEdit::setText);
    connect(nameBox(), &QLineEdit::textChanged, fFanta, &QLineEdit::setText);

    bl->addWidget(new QLabel(QStringLiteral("Condições de Pagamento"), billing_), br++, 0, 1, 4);
    nparc_ = new QSpinBox(billing_);
    nparc_->setObjectName(QStringLiteral("Tnparc"));
    ndias_ = new QSpinBox(billing_);
    ndias_->setObjectName(QStringLiteral("Tndias"));
    for (QSpinBox *sp : {nparc_, ndias_})
        sp->setRange(0, 999);
    bl->addWidget(new QLabel(QStringLiteral("Número de parcelas"), billing_), br, 0);
    bl->addWidget(nparc_, br++, 1);
    bl->addWidget(new QLabel(QStringLiteral("Vencendo a cada"), billing_), br, 0);
    bl->addWidget(ndias_, br, 1);
    bl->addWidget(new QLabel(QStringLiteral("dias"), billing_), br++, 2);
    auto *modo = new QWidget(billing_);
    modo->setObjectName(QStringLiteral("OpModopag"));
    auto *ml = new QHBoxLayout(modo);
    ml->setContentsMargins(0, 0, 0, 0);
    auto *modeGroup = new QButtonGroup(modo);
    const QStringList modeNames = {QStringLiteral("DD"), QStringLiteral("DFS"), QStringLiteral("DFQ")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(modeNames[i], modo);
        b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // Ids 1 to 3 are the values kept in modopag, so the binding can use checkedId() directly.
        modeGroup->addButton(b, i + 1);
        ml->addWidget(b);
        modos_ << b;
    }
    ml->addStretch();
    bl->addWidget(new QLabel(QStringLiteral("Modo\nde\npagamento"), billing_), br, 0);
    bl->addWidget(modo, br++, 1, 1, 3);
    avista_ = new QCheckBox(QStringLiteral("Primeira parcela a vista"), billing_);
    avista_->setObjectName(QStringLiteral("Tavista"));
    bl->addWidget(avista_, br++, 1, 1, 3);
    nato_ = new NumberCombo(QStringLiteral("Tnato"), QStringLiteral("geral.natopera"), QStringLiteral("nato"),
                            QStringLiteral("nome"), 5, billing_);
    transp_ = new NumberCombo(QStringLiteral("Ttransp"), QStringLiteral("fatura.transpor"), QStringLiteral("transp"),
                              QStringLiteral("nome"), 3, billing_);
    bl->addWidget(new QLabel(QStringLiteral("Natureza da operação"), billing_), br, 0);
    bl->addWidget(nato_, br++, 1, 1, 3);
    bl->addWidget(new QLabel(QStringLiteral("Transportadora"), billing_), br, 0);
    bl->addWidget(transp_, br++, 1, 1, 3);

    // Bindings of the billing controls.
    for (QSpinBox *sp : {nparc_, ndias_}) {
        ui::FieldBinding b;
        b.field = sp == nparc_ ? QStringLiteral("nparc") : QStringLiteral("ndias");
        b.widget = sp;
        b.read = [sp]() -> QVariant { return dec(sp->value()); };
        b.write = [sp](const QVariant &v) { sp->setValue(int(v.value<Decimal>().toInteger())); };
        b.setEditable = [sp](bool e) { sp->setReadOnly(!e); };
        form().bind(b);
    }
    {
        ui::FieldBinding b;
        b.field = QStringLiteral("modopag");
        b.widget = modo;
        // checkedId() is -1 when no button is checked; max() turns that into 0, the value for no
        // mode.
        b.read = [modeGroup]() -> QVariant { return dec(std::max(0, modeGroup->checkedId())); };
        b.write = [this, modeGroup](const QVariant &v) {
            const int n = int(v.value<Decimal>().toInteger());
            // An exclusive group does not let its checked button be unchecked, so it is opened
            // while the buttons are set. A 2 checks DFS alone; 0 or a value above 3 leaves all
            // three clear.
            modeGroup->setExclusive(false);
            for (int i = 0; i < 3; ++i)
                modos_[i]->setChecked(i + 1 == n);
            modeGroup->setExclusive(true);
        };
        b.setEditable = nullptr;
        form().bind(b);
    }
    {
        ui::FieldBinding b;
        b.field = QStringLiteral("avista");
        b.widget = avista_;
        b.read = [this]() -> QVariant { return avista_->isChecked(); };
        b.write = [this](const QVariant &v) { avista_->setChecked(v.toBool()); };
        b.setEditable = nullptr;
        form().bind(b);
    }
    nato_->bindTo(form(), QStringLiteral("nato"));
    transp_->bindTo(form(), QStringLiteral("transp"));
    nato_->clearsOnDelete = transp_->clearsOnDelete = true;
    for (NumberCombo *c : {nato_, transp_}) {
        watch(c);
        connect(c, &NumberCombo::codePicked, this, [this] { revertIfBrowsing(); });
    }
    // The radio buttons and the check box are not locked by their bindings while browsing, so
    // entering them has to start the edit.
    for (QWidget *c : std::initializer_list<QWidget *>{nparc_, ndias_, modos_[0], modos_[1], modos_[2], avista_})
        startEditOnEntry(this, c);
    // `clicked` comes from the user's clicks and not from setChecked(), so the values that
    // revertIfBrowsing() puts back do not lead here again.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{modos_[0], modos_[1], modos_[2], avista_})
        connect(b, &QAbstractButton::clicked, this, [this] { revertIfBrowsing(); });

    // The usual materials move to the billing page, with their buttons and the copy.
    auto *list = new QVBoxLayout;
    list->addWidget(storedGrid());
    list->addWidget(workGrid());
    auto *buttons = new QHBoxLayout;
    for (const char *name : {"Altera_Item", "Deleta_item"})
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            buttons->addWidget(b);
    buttons->addStretch();
    auto *copyLabel = new QLabel(QStringLiteral("Copiar materiais do cliente"), billing_);
    copyFrom_ = new QLineEdit(billing_);
    copyFrom_->setObjectName(QStringLiteral("Tcopia"));
    copyFrom_->setMaxLength(6);
    copyFrom_->setValidator(new QIntValidator(0, 999999, copyFrom_));
    copyLabel->setBuddy(copyFrom_);
    copyButton_ = new QPushButton(QStringLiteral("Copiar"), billing_);
    copyButton_->setObjectName(QStringLiteral("Copia_Item"));
    copyButton_->setToolTip(QStringLiteral("Copia os materiais de outro cliente"));
    buttons->addWidget(copyLabel);
    buttons->addWidget(copyFrom_);
    buttons->addWidget(copyButton_);
    list->addLayout(buttons);
    bl->addLayout(list, br++, 0, 1, 4);
    connect(copyButton_, &QPushButton::clicked, this, [this] { copyList(copyFrom_->text().toLongLong()); });
    pages()->addTab(billing_, QStringLiteral("Faturamento"));
    connect(pages(), &QTabWidget::currentChanged, this, [this] { atualiza_campos(); });

    // The headings of the code and the name set the list's order (by the corporate name).
    orderOnHeadings(grid(), QStringLiteral("nome"), this, [this](const QStringList &fields) { setListOrder(fields); });

    // Quick searches and the status filter beside the list.
    const QList<QLineEdit *> search = addSearchArea(
        listPage(), {{QStringLiteral("Nome"), QStringLiteral("Tnome_pesq")}, {QStringLiteral("Código"), QStringLiteral("Tcodi_pesq")}});
    searchName_ = search.value(0);
    searchCode_ = search.value(1);
    connect(searchName_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (browsing() && !editingList())
            goToFound(Busca::porInicio(db(), Clientes, QStringLiteral("nome"), text), searchName_);
    });
    connect(searchCode_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!browsing() || editingList())
            return;
        // The number the text begins with, as the code box reads it ("12a" is 12).
        const qint64 code = leadingNumber(text);
        // No number, 0 or one above 999999 leaves `id` empty, and goToFound() then goes to the
        // first row.
        std::optional<qint64> id;
        if (code > 0 && code <= 999999)
            if (const auto row = db().table(Clientes).first(Filter().equal(Clie, dec(code)).limit(1)))
                id = row->id();
        goToFound(id, searchCode_);
    });
    filter_ = new QComboBox(listPage());
    filter_->setObjectName(QStringLiteral("Tfiltro"));
    filter_->addItems({QStringLiteral("Clientes ativos"), QStringLiteral("Clientes inativos"),
                       QStringLiteral("<Todos os clientes>")});
    if (auto *l = qobject_cast<QBoxLayout *>(listPage()->layout()))
        l->addWidget(filter_);
    connect(filter_, &QComboBox::activated, this, [this](int entry) {
        applyFilter(entry);
        grid()->setFocus(Qt::OtherFocusReason);
        if (rowCount() > 0)
            grid()->setCurrentIndex(grid()->model()->index(currentIndex(), 0));
    });
    // The filter shown at opening is the one in force.
    applyFilter(0);

    // The checks of a line run when the user changes it, not when the list is filled.
    workList()->setOnEdited([this](int line) {
        // The order matters: lookupDisplay() first brings the code to its stored form and sets the
        // name, setRow() puts both in the list, and only then does workEdited() read the line back
        // and compare it with the other lines and the material table.
        Row r = workList()->row(line);
        lookupDisplay(r);
        workList()->setRow(line, r);
        workEdited(line);
    });
    // Virtual calls made while the base was being constructed could not reach the override here,
    // so the copy box and the filter get their first state now.
    stateChanged();
}

QString Pcliente::alinhamat() const
{
    return ui::Session::instance().parcomum().text(QStringLiteral("alinhamat")).trimmed();
}

void Pcliente::watch(QWidget *control)
{
    // The edit starter is installed last and so runs first: the edit has begun, or has failed to,
    // by the time the window's own filter sees the focus.
    control->installEventFilter(this); // the lock when it gets the focus
    startEditOnEntry(this, control);
}

// Runs after the control has taken the new value. If the edit did not start, for example because
// its lock was refused, the window is still browsing and showCurrent() puts the row's values back
// over the pick.
void Pcliente::revertIfBrowsing()
{
    // A pick that started no edit is taken back.
    if (browsing())
        showCurrent();
}

void Pcliente::applyFilter(int entry)
{
    if (!browsing() || editingList())
        return;
    // Calls from code, such as goToFound(), bring the shown entry into line; setCurrentIndex()
    // does not emit `activated`, so this does not lead here again.
    if (filter_->currentIndex() != entry)
        filter_->setCurrentIndex(entry);
    QList<Filter::Condition> c;
    // Entry 0 asks for ativo = 1 and entry 1 for ativo = 2; entry 2 sets no condition.
    if (entry == 0 || entry == 1)
        c.append({QStringLiteral("ativo"), Filter::Op::Equal, dec(entry + 1)});
    setListConditions(c);
}

// The first setCurrentRow() stands in the condition, so a customer already in the list is reached
// there and nothing else changes. If it fails, the filter is widened and the row tried again.
// Without an id the list goes to its first row. The focus returns to the search box so that typing
// can go on.
void Pcliente::goToFound(std::optional<qint64> id, QLineEdit *searchBox)
{
    // The search covers every customer: one the filter hides is shown with every customer.
    if (id && !setCurrentRow(*id) && filter_->currentIndex() != 2) {
        applyFilter(2);
        setCurrentRow(*id);
    } else if (!id) {
        primeiro();
    }
    searchBox->setFocus(Qt::OtherFocusReason);
}

void Pcliente::novoRegistro(Row &row)
{
    // 1 is the value the first filter entry asks for, so a new customer appears among the active
    // ones.
    row.set(QStringLiteral("ativo"), dec(1));
}

// Gives the code its stored form, upper case and aligned, then looks up its name: "ab1" becomes
// "AB1", aligned as alinhamat() says. An unknown or blank code gets an empty name and no message;
// refusing it is left to workEdited().
void Pcliente::lookupDisplay(Row &row)
{
    QString item = row.text(QStringLiteral("item"));
    if (!item.trimmed().isEmpty()) {
        item = alinhaItem(item.toUpper(), alinhamat());
        row.set(QStringLiteral("item"), item);
    }
    QString nome;
    if (!item.trimmed().isEmpty())
        if (const auto m = db().table(Material).first(Filter().equal(QStringLiteral("item"), item).limit(1)))
            nome = m->text(QStringLiteral("nome"));
    row.set(QStringLiteral("nomeitem"), nome);
}

// Expects a line that lookupDisplay() has already aligned, as codes are compared character by
// character. A blank line passes. Duplicates are looked for before the material table is asked, so
// a line gets one message at most, and a repeated code is reported as repeated.
void Pcliente::workEdited(int line)
{
    const QString item = workList()->row(line).text(QStringLiteral("item"));
    if (checkingWork_ || item.trimmed().isEmpty())
        return;
    QString refusal;
    // Each material once, in a list edit as in an inclusion.
    for (int other = 0; other < workList()->size() && refusal.isEmpty(); ++other)
        if (other != line && workList()->row(other).text(QStringLiteral("item")) == item)
            refusal = QStringLiteral("Código de material %1 já cadastrado.").arg(item.trimmed());
    if (refusal.isEmpty() && !db().table(Material).first(Filter().equal(QStringLiteral("item"), item).limit(1)))
        refusal = QStringLiteral("Código de material não encontrado.");
    if (refusal.isEmpty())
        return;
    // Setting the values below can bring the edit handler back here; the flag makes that inner
    // call return before it shows anything.
    checkingWork_ = true;
    ui::messages().message(this, AtencaoDots, refusal, ui::Messages::Icon::Critical);
    // The line is not kept: the cell asks again.
    workList()->setValue(line, QStringLiteral("item"), QString());
    workList()->setValue(line, QStringLiteral("nomeitem"), QString());
    workGrid()->setCurrentIndex(workList()->index(line, 0));
    workGrid()->setFocus(Qt::OtherFocusReason);
    checkingWork_ = false;
}

// Replaces the typed lines with another customer's materials, only during a list edit or an
// inclusion. A code of 0, an unknown customer or one without materials gives a message and false,
// with the lines untouched.
bool Pcliente::copyList(qint64 clie)
{
    if (!(editingList() || incluindo()))
        return false;
    const auto source = clie > 0 ? db().table(Clientes).first(Filter().equal(Clie, dec(clie)).limit(1)) : std::nullopt;
    const QList<Row> rows = source ? db().table(Prodclie).rows(Filter().equal(Clie, dec(clie)).orderBy({QStringLiteral("id")}))
                                   : QList<Row>();
    if (!source || rows.isEmpty()) {
        ui::messages().message(this, AtencaoDots,
                               source ? QStringLiteral("Cliente %1 não possui materiais.").arg(clie)
                                      : QStringLiteral("Cliente %1 não cadastrado.").arg(clie),
                               ui::Messages::Icon::Critical);
        return false;
    }
    checkingWork_ = true;
    workList()->blank();
    int line = 0;
    for (const Row &r : rows) {
        // The work list has a fixed number of lines, asked for by `rows` in materialList(); the
        // copy ends when they are full.
        if (line >= workList()->size())
            break;
        Row w;
        w.set(QStringLiteral("item"), r.text(QStringLiteral("item")));
        // Aligned before the comparison, so two spellings of one code count as the same. `line`
        // grows only when a row is kept: from A, B, A come the lines A and B, with no gap.
        lookupDisplay(w);
        // Each material once, as typed lines are.
        bool seen = false;
        for (int k = 0; k < line && !seen; ++k)
            seen = workList()->row(k).text(QStringLiteral("item")) == w.text(QStringLiteral("item"));
        if (!seen)
            workList()->setRow(line++, w);
    }
    checkingWork_ = false;
    workGrid()->setFocus(Qt::OtherFocusReason);
    workGrid()->setCurrentIndex(workList()->index(0, 0));
    return true;
}

void Pcliente::atualiza_campos()
{
    const auto row = incluindo() ? std::optional<Row>() : currentRow();
    const auto date = [&](const char *f) {
        const QDate d = row ? row->date(QString::fromLatin1(f)) : QDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    const auto money = [&](const char *f) { return row ? valorText(row->decimal(QString::fromLatin1(f))) : QString(); };
    statistics_[0]->setText(date("duco"));
    statistics_[1]->setText(money("vuco"));
    statistics_[2]->setText(date("dmco"));
    statistics_[3]->setText(money("vmco"));
    // The lists are read again so that rows added elsewhere appear, with the held code put back.
    // During an edit they are left as they are.
    if (browsing())
        for (CodeCombo *c : {ramo_, tipo_}) {
            const QString held = c->code();
            c->fill();
            c->setCode(held);
        }
    if (browsing())
        for (NumberCombo *c : {vend_, nato_, transp_}) {
            const qint64 held = c->code();
            c->fill();
            c->setCode(held);
        }
}

void Pcliente::actionEnded()
{
    ItemListRecordWindow::actionEnded();
    posiciona_cursor();
}

void Pcliente::stateChanged()
{
    ItemListRecordWindow::stateChanged();
    // Copying is open exactly when copyList() would accept it, and the filter when applyFilter()
    // would. The null tests let this run before those controls are made.
    const bool typing = editingList() || incluindo();
    if (copyFrom_) {
        copyFrom_->setEnabled(typing);
        copyButton_->setEnabled(typing);
    }
    if (filter_)
        filter_->setEnabled(browsing() && !editingList());
}

bool Pcliente::eventFilter(QObject *watched, QEvent *event)
{
    // Tab from the agents' list goes on to the main address.
    if (watched == vend_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        // The page must be in front before its box can take the focus. Returning true keeps Qt
        // from moving the focus on by itself. Shift+Tab arrives as Key_Backtab and goes to the
        // base, as other events do.
        addresses_->setCurrentIndex(0);
        box(QStringLiteral("logra"))->setFocus(Qt::TabFocusReason);
        return true;
    }
    return ItemListRecordWindow::eventFilter(watched, event);
}

// Tests one box during an edit. A blank document passes, while a blank corporate name does not. A
// refusal goes through refuseBox(), so the box gets the stored value back unless that was blank.
bool Pcliente::checkBox(const ui::FieldBinding &binding)
{
    // A new customer is tested at the save.
    if (!alterando())
        return true;
    const QString value = binding.read().toString();
    if (binding.field == u"nome" && value.trimmed().isEmpty())
        return refuseBox(this, binding, AtencaoExcl, QStringLiteral("R.Social - não informado."));
    const auto text = [this](const QString &f) { return form().find(f)->read().toString(); };
    const QString cnpjText = QStringLiteral("C.N.P.J. não pode ser informado junto com CPF.");
    if (binding.field == u"cpf" && !value.trimmed().isEmpty()) {
        // The CPF and a CNPJ never stand together, whichever box was typed last.
        for (const char *f : {"cgc", "cgce", "cgcc"})
            if (!text(QString::fromLatin1(f)).trimmed().isEmpty())
                return refuseBox(this, binding, AtencaoExcl, cnpjText);
        if (!cpfAceito(value))
            return refuseBox(this, binding, QStringLiteral("Atenção!!!"), QStringLiteral("CPF inválido."));
    }
    // The prefix covers cgc, cgce and cgcc alike. To change from CPF to CNPJ the user first
    // empties the CPF, which passes as blank, and then types the CNPJ.
    if (binding.field.startsWith(u"cgc") && !value.trimmed().isEmpty()) {
        if (!text(QStringLiteral("cpf")).trimmed().isEmpty())
            return refuseBox(this, binding, AtencaoExcl, cnpjText);
        if (!cnpjAceito(value))
            return refuseBox(this, binding, AtencaoExcl, QStringLiteral("C.N.P.J. inválido."));
    }
    return true;
}

// Tables missing from this installation are skipped, and the search ends at the first row found.
// `clie` must be the stored code, as that is the one the documents carry.
bool Pcliente::hasDocuments(const QVariant &clie) const
{
    for (const QString &t : documentTables()) {
        if (!db().hasDatabase(t.section(u'.', 0, 0)) || !db().dictionary().contains(t))
            continue;
        if (db().table(t).first(Filter().equal(Clie, clie).limit(1)))
            return true;
    }
    return false;
}

// Only an edit is tested: an inclusion has no former code that documents could refer to.
bool Pcliente::checkKey()
{
    if (!alterando())
        return true;
    const auto row = currentRow();
    if (!row)
        return true;
    const QVariant stored = row->value(Clie);
    const Decimal typed = form().find(Clie)->read().value<Decimal>();
    // Comparing first spares the searches when the code did not change. On a refusal the stored
    // code is written back to its box.
    if (typed == row->decimal(Clie) || !hasDocuments(stored))
        return true;
    ui::messages().message(this, AtencaoExcl,
                           QStringLiteral("Cliente %1 não pode ter o código alterado. O mesmo possui movimentação.")
                               .arg(row->decimal(Clie).toInteger()),
                           ui::Messages::Icon::Critical);
    form().find(Clie)->write(stored);
    return false;
}

// Repeats the two key rules against the stored rows before the base does its part, so a customer
// or document entered elsewhere since the form's checks can still be found. A refusal returns at
// once, and the base's part is not reached.
WriteResult Pcliente::writeRelated(const Row &saved, const Row *old, SaveKind kind)
{
    // The code is unique among the customers: the commit is refused, as a unique key would.
    const Decimal code = saved.decimal(Clie);
    // The saved row may itself be among the matches, so two rows are enough: with ids 7 (saved)
    // and 12, the 12 brings the refusal.
    for (const Row &other : db().table(Clientes).rows(Filter().equal(Clie, QVariant::fromValue(code)).limit(2)))
        if (other.id() != saved.id())
            return WriteResult::refused(WriteResult::Kind::DuplicateKey, QStringLiteral("clie"));
    if (kind == SaveKind::Update && old && old->decimal(Clie) != code && hasDocuments(old->value(Clie)))
        return WriteResult::refused(WriteResult::Kind::Other,
                                    QStringLiteral("Cliente %1 possui movimentação.").arg(old->decimal(Clie).toInteger()));
    return ItemListRecordWindow::writeRelated(saved, old, kind);
}

bool Pcliente::presalva_item()
{
    const QString dup = firstDuplicateCode();
    if (dup.isEmpty())
        return true;
    ui::messages().message(this, AtencaoDots, QStringLiteral("Código de material %1 já cadastrado.").arg(dup),
                           ui::Messages::Icon::Critical);
    return false;
}

// Goes through the checks without stopping at a failure, then places the cursor once, after the
// messages. The code comes first, then names and documents, then the list.
bool Pcliente::presalva()
{
    const auto show = [this](const QString &title, const QString &text) {
        ui::messages().message(this, title, text, ui::Messages::Icon::Critical);
    };
    bool ok = true;
    const auto text = [this](const char *f) { return form().find(QString::fromLatin1(f))->read().toString(); };
    if (form().find(Clie)->read().value<Decimal>().isZero()) {
        show(AtencaoDots, QStringLiteral("Código - não informado."));
        ok = false;
    }
    if (!partnerChecksAtSave(text, show))
        ok = false;
    // The list typed with the new customer holds each material once.
    if (const QString dup = firstDuplicateCode(); !dup.isEmpty()) {
        show(AtencaoDots, QStringLiteral("Código de material %1 já cadastrado.").arg(dup));
        ok = false;
    }
    if (!ok)
        posiciona_cursor();
    return ok;
}

} // namespace fat::masters
