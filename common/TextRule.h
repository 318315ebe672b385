#pragma once

#include <QValidator>

#include <functional>

class QLineEdit;

namespace common {

// The rule for the whole text of a line edit, judged on the text a change
// would give, however it arrives: typed, by AltGr (which Windows sends as
// Ctrl+Alt), pasted, dropped or from an input method. A change that breaks
// the rule is refused and beeps. A text set from code is not judged (a value
// read from a file shows as read); while it breaks the rule, edits of it are
// not judged either, as the edit only refuses what spoils a valid text.
class TextRule : public QValidator
{
    Q_OBJECT

public:
    using Allows = std::function<bool(const QString &text)>;

    // Makes `allows` the rule of `edit`'s text; the rule is the edit's validator.
    static TextRule *apply(QLineEdit *edit, Allows allows);

    // For an edit whose validator is its own (a spin box's): beeps when that
    // validator refuses the operator's change, `allows` telling the texts it takes.
    static void beepOnRefusal(QLineEdit *edit, Allows allows);

    State validate(QString &text, int &position) const override;

private:
    TextRule(Allows allows, QObject *parent);

    Allows m_allows;
};

} // namespace common
