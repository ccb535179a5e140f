/*
 * Builds a four-function calculator window and does its arithmetic in Decimal. Each button feeds
 * its label to key(), which edits the display or, on an operator, has apply() combine the
 * accumulator with the displayed number. Operations run strictly left to right, without
 * precedence: 2 + 3 * 4 = gives 20. One window is shared through a guarded pointer.
 */
#include "shell/calculator.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <stdexcept>

namespace fat::shell {

namespace {
// QPointer turns null when the window is deleted on close, so the next showShared makes a new one
// instead of using a dead pointer.
QPointer<Calculator> sharedCalculator;
constexpr int Decimals = 9;
} // namespace

Calculator::Calculator(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("calculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    display_ = new QLineEdit(QStringLiteral("0"), this);
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight);
    auto *grid = new QGridLayout(this);
    grid->addWidget(display_, 0, 0, 1, 4);
    const char *const keys[4][4] = {{"7", "8", "9", "/"}, {"4", "5", "6", "*"}, {"1", "2", "3", "-"}, {"0", ",", "=", "+"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const QString k = QString::fromLatin1(keys[r][c]);
            auto *b = new QPushButton(k, this);
            // Push buttons in a QDialog are auto-default; without this, Enter could press one of
            // the keys.
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, k] { key(k); });
            grid->addWidget(b, r + 1, c);
        }
    auto *clear = new QPushButton(QStringLiteral("C"), this);
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, [this] { key(QStringLiteral("C")); });
    grid->addWidget(clear, 5, 0, 1, 4);
}

Calculator *Calculator::shared()
{
    return sharedCalculator.data();
}

Calculator *Calculator::showShared(QWidget *parent)
{
    if (!sharedCalculator) {
        sharedCalculator = new Calculator(parent);
        sharedCalculator->setAttribute(Qt::WA_DeleteOnClose);
    }
    sharedCalculator->show();
    sharedCalculator->raise();
    sharedCalculator->activateWindow();
    return sharedCalculator.data();
}

Decimal Calculator::current() const
{
    return Decimal::parseBr(display_->text()).value_or(Decimal());
}

void Calculator::showValue(const Decimal &value)
{
    QString text = value.toBrazilian(-1, false);
    // Zeros are cut only after a comma: "2,500" becomes "2,5" and "3,000" becomes "3", while "100"
    // must stay whole.
    if (text.contains(u',')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u','))
            text.chop(1);
    }
    display_->setText(text);
}

// Carries out the operator entered before the current number, or just takes the number over when
// none waits. On an exception it shows "Erro" and returns false; error_ then makes the next key()
// start afresh.
bool Calculator::apply()
{
    const Decimal value = current();
    try {
        if (pending_.isEmpty())
            accumulator_ = value;
        else if (pending_ == u'+')
            accumulator_ = accumulator_ + value;
        else if (pending_ == u'-')
            accumulator_ = accumulator_ - value;
        else if (pending_ == u'*')
            accumulator_ = accumulator_.multiplied(value, Decimals);
        else if (pending_ == u'/') {
            if (value.isZero())
                throw std::domain_error("division by zero");
            accumulator_ = accumulator_.divided(value, Decimals);
        }
    } catch (const std::exception &) {
        display_->setText(QStringLiteral("Erro"));
        error_ = true;
        return false;
    }
    showValue(accumulator_);
    return true;
}

void Calculator::key(const QString &k)
{
    // After an error the key is not lost: everything is reset, then a digit, comma or operator
    // goes on as on a new calculator.
    if (k == u'C' || error_) {
        accumulator_ = Decimal();
        pending_.clear();
        fresh_ = true;
        error_ = false;
        display_->setText(QStringLiteral("0"));
        if (k == u'C')
            return;
    }
    if (k.size() == 1 && k.at(0).isDigit()) {
        QString text = fresh_ ? QString() : display_->text();
        if (text == u'0')
            text.clear();
        // At most 18 characters, the comma included; further digits are dropped.
        if (text.size() < 18)
            display_->setText(text + k);
        fresh_ = false;
        return;
    }
    if (k == u',') {
        if (fresh_) {
            display_->setText(QStringLiteral("0,"));
            fresh_ = false;
        } else if (!display_->text().contains(u',')) {
            display_->setText(display_->text() + k);
        }
        return;
    }
    if (k == u'+' || k == u'-' || k == u'*' || k == u'/' || k == u'=') {
        // With an operator waiting and no new number typed, a second operator only replaces the
        // first: 5 + * 2 = gives 10, not a sum of 5 and 5.
        if (!fresh_ || pending_.isEmpty())
            if (!apply())
                return;
        pending_ = k == u'=' ? QString() : k;
        fresh_ = true;
    }
}

} // namespace fat::shell
