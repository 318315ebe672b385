#include "common/TextRule.h"

#include "common/OperatorMessages.h"

#include <QLineEdit>

#include <memory>
#include <utility>

namespace common {

TextRule::TextRule(Allows allows, QObject *parent) : QValidator(parent), m_allows(std::move(allows))
{
}

TextRule *TextRule::apply(QLineEdit *edit, Allows allows)
{
    auto *rule = new TextRule(allows, edit);
    edit->setValidator(rule);
    beepOnRefusal(edit, std::move(allows));
    return rule;
}

void TextRule::beepOnRefusal(QLineEdit *edit, Allows allows)
{
    // The edit tells of a refused text before it takes the change back, and
    // also of a text set from code or an edit of a text that breaks the rule,
    // neither of which it takes back: only the operator's change (the edit is
    // modified) of a text that kept the rule was refused.
    auto shownTextAllowed = std::make_shared<bool>(allows(edit->text()));
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [shownTextAllowed, allows](const QString &text) { *shownTextAllowed = allows(text); });
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, shownTextAllowed] {
        if (edit->isModified() && *shownTextAllowed)
            beep();
    });
}

QValidator::State TextRule::validate(QString &text, int &) const
{
    return m_allows(text) ? Acceptable : Invalid;
}

} // namespace common
