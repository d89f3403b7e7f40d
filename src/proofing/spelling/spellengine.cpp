/*
 * Walks the text word by word, stops at each problem and lets the caller ignore, change, delete,
 * add or undo before going on. scan() is the loop: nextToken() cuts out a word, the ignore-all and
 * change-all lists are tried first, and examine() judges what is left. m_scan holds where the next
 * scan begins; the actions that settle a problem move it and clear m_problem, and next() then
 * continues from there. Changes to the text go through edit(), which files them under the latest
 * undo step and reports them, while undo() writes the text directly. start() has to come first, as
 * it clears what the previous run left behind.
 */
#include "proofing/spelling/spellengine.h"

#include "proofing/spelling/hunspelldictionary.h"

#include <QRegularExpression>

namespace vm::proofing {

namespace {
// The code point at i (a whole surrogate pair) and how many UTF-16 units it takes.
char32_t codePointAt(const QString& s, int i, int* length)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, s.at(i + 1));
    }
    *length = 1;
    // An unpaired surrogate comes back as itself with length 1. It is neither letter, number nor
    // mark, so scanning steps over it.
    return c.unicode();
}

bool isWordPoint(char32_t c) { return QChar::isLetterOrNumber(c) || QChar::isMark(c); }

bool isWordCharAt(const QString& s, int i)
{
    if (i < 0 || i >= s.size())
        return false;
    int length = 0;
    // An index on the second half of a pair is moved back to judge the whole character. This lets
    // isDoubled() walk backwards one UTF-16 unit at a time.
    if (s.at(i).isLowSurrogate() && i > 0 && s.at(i - 1).isHighSurrogate())
        --i;
    return isWordPoint(codePointAt(s, i, &length));
}

bool isApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }
bool isJoiner(QChar c) { return c == QLatin1Char('-') || isApostrophe(c); }
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0); }

// Web addresses, e-mail addresses and bare domain names.
const QRegularExpression& addressPattern()
{
    // The last alternative takes any two lowercase letters as a country ending, so "done.so", with
    // no space after the full stop, is skipped as an address too.
    static const QRegularExpression pattern(QStringLiteral(
        R"((?:[A-Za-z][A-Za-z0-9+.-]*://[^\s<>"']+|[\w.+-]+@[\w-]+(?:\.[\w-]+)+|(?:[\w-]+\.)+(?:com|org|net|edu|gov|mil|int|info|biz|[a-z]{2})\b))"));
    return pattern;
}

QString capitalised(const QString& word) { return word.left(1).toUpper() + word.mid(1).toLower(); }
}

SpellEngine::SpellEngine() = default;
SpellEngine::~SpellEngine() = default;

bool SpellEngine::setLanguage(const QString& code, QString* error)
{
    // A failed load also drops the previous dictionary, after which start() and next() return
    // Failed. Cached verdicts survive until start(), so a change of language needs a new start().
    m_dictionary = HunspellDictionary::load(code, error);
    return bool(m_dictionary);
}

SpellEvent SpellEngine::start()
{
    // Ignore-all, change-all, undo steps and cached verdicts last for one run. The text, the
    // switches and the user dictionaries are kept.
    m_scan = 0;
    m_problem.reset();
    m_verdicts.clear();
    m_ignoredAll.clear();
    m_changeAll.clear();
    m_undo.clear();
    if (!m_dictionary)
        return SpellEvent::Failed;
    return scan();
}

SpellEvent SpellEngine::next()
{
    if (!m_dictionary)
        return SpellEvent::Failed;
    if (m_problem) {
        // Reached when no action settled the problem, or after addWord(), which leaves it set. The
        // maximum keeps the scan from moving backwards.
        m_scan = std::max(m_scan, m_problem->position + int(m_problem->word.size()));
        m_problem.reset();
    }
    return scan();
}

SpellEngine::Token SpellEngine::nextToken(int from) const
{
    const int n = int(m_text.size());
    int i = from;
    while (i < n) {
        int length = 1;
        if (!isWordPoint(codePointAt(m_text, i, &length))) {
            i += length;
            continue;
        }
        if (m_switches.ignoreDomains) {
            // The match is anchored at i, so an address is recognised where a word would begin and
            // is skipped as a whole, before its parts can be taken for words.
            const auto match = addressPattern().match(m_text, i, QRegularExpression::NormalMatch,
                                                      QRegularExpression::AnchorAtOffsetMatchOption);
            if (match.hasMatch() && match.capturedLength() > 0) {
                i = int(match.capturedEnd());
                continue;
            }
        }
        int j = i;
        while (j < n) {
            if (isWordPoint(codePointAt(m_text, j, &length))) {
                // A hyphen or apostrophe belongs to the word when a word character follows:
                // "don't" is one token, while "dogs'" ends before the apostrophe. With
                // splitHyphenated, "well-known" ends after "well"; the next call steps over the
                // hyphen and returns "known".
                j += length;
            } else if (isJoiner(m_text.at(j)) && isWordCharAt(m_text, j + 1)) {
                if (m_text.at(j) == QLatin1Char('-') && m_switches.splitHyphenated)
                    break;
                ++j;
            } else {
                break;
            }
        }
        return {i, j};
    }
    // The default token has start -1, which scan() reads as the end of the text.
    return {};
}

bool SpellEngine::isDoubled(const Token& token) const
{
    // Walks back over blanks and line ends to the previous word. In "the the" the second word
    // starts at 4: p stops at 3, which becomes end, then goes down to 0, and units 0 to 3 are
    // compared. Punctuation in between means no doubling.
    int p = token.start;
    while (p > 0 && (isBlank(m_text.at(p - 1)) || m_text.at(p - 1) == QLatin1Char('\n') || m_text.at(p - 1) == QLatin1Char('\r')))
        --p;
    if (p == token.start || !isWordCharAt(m_text, p - 1))
        return false;
    const int end = p;
    while (p > 0 && isWordCharAt(m_text, p - 1))
        --p;
    // A part of a joined word does not count as a repeat: in "well-known known" the earlier
    // "known" follows a hyphen. The next test does the same for the current word, as in "no
    // no-one" when hyphens split words.
    if (p > 0 && isJoiner(m_text.at(p - 1)))
        return false;
    if (token.end < m_text.size() && isJoiner(m_text.at(token.end)))
        return false;
    const QStringView previous = QStringView(m_text).mid(p, end - p);
    const QStringView word = QStringView(m_text).mid(token.start, token.end - token.start);
    return previous.compare(word, m_switches.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

bool SpellEngine::dictionaryAccepts(const QString& word)
{
    // The cache holds hunspell's answers alone, by exact spelling. User dictionaries are asked
    // separately in accepts(), so adding or removing a user word does not make it stale.
    const auto it = m_verdicts.constFind(word);
    if (it != m_verdicts.constEnd())
        return *it;
    const bool verdict = m_dictionary && m_dictionary->spell(word);
    m_verdicts.insert(word, verdict);
    return verdict;
}

bool SpellEngine::accepts(const QString& word)
{
    const bool caseSensitive = m_switches.caseSensitive;
    if (m_user.accepts(word, caseSensitive) || dictionaryAccepts(word))
        return true;
    if (caseSensitive)
        return false;
    // Without case sensitivity the lower-case and capitalised forms count as well: "lONDON" passes
    // because "London" does.
    const QString lower = word.toLower();
    const QString title = capitalised(word);
    return (lower != word && dictionaryAccepts(lower)) || (title != word && dictionaryAccepts(title));
}

bool SpellEngine::runTogether(const QString& word)
{
    const int n = int(word.size());
    // Both halves need at least four units, so a word shorter than eight is never split.
    // "someword" has a single possible cut, at 4, giving "some" and "word".
    for (int i = 4; i <= n - 4; ++i)
        if (dictionaryAccepts(word.left(i)) && dictionaryAccepts(word.mid(i)))
            return true;
    return false;
}

namespace {
// A contraction passes when its ending is a known one and the word before it passes.
template <typename Accepts>
bool contractionPasses(const QString& word, Accepts accepts)
{
    int cut = -1;
    for (int i = int(word.size()) - 1; i > 0 && cut < 0; --i)
        if (isApostrophe(word.at(i)))
            cut = i;
    if (cut < 0)
        return false;
    const QString ending = word.mid(cut + 1).toLower();
    const QString before = word.left(cut);
    static const QStringList endings = {"s", "m", "re", "ve", "ll", "d"};
    if (endings.contains(ending))
        return accepts(before);
    // The n may belong to the ending or to the word. "hasn't" leaves "hasn", which passes as
    // "has"; "can't" leaves "can", where "ca" fails and "can" itself passes.
    if (ending == QLatin1String("t") && before.endsWith(QLatin1Char('n'), Qt::CaseInsensitive))
        return accepts(before.chopped(1)) || accepts(before);
    return false;
}
}

SpellEngine::Verdict SpellEngine::examine(const Token& token, const QString& word)
{
    // Letters are counted first because the rules below depend on the mix of cases. The rules run
    // in order and the first that applies decides, so moving one changes which event a word gets.
    int letters = 0, uppers = 0, lowers = 0;
    bool digits = false, firstUpper = false, upperInside = false;
    for (int i = token.start, length = 1; i < token.end; i += length) {
        const char32_t c = codePointAt(m_text, i, &length);
        if (QChar::isLetter(c)) {
            const bool upper = QChar::isUpper(c);
            if (letters == 0)
                firstUpper = upper;
            else if (upper)
                upperInside = true;
            ++letters;
            uppers += upper;
            lowers += QChar::isLower(c);
        } else if (QChar::isDigit(c)) {
            digits = true;
        }
    }
    const SpellSwitches& s = m_switches;
    // Tokens such as "2024" end here, so the Digits event is kept for words that mix digits with
    // letters, such as "3rd".
    if (letters == 0)
        return (s.ignoreNonAlpha || accepts(word)) ? Verdict{} : Verdict{SpellEvent::Misspelled, word};
    if (digits)
        return (s.ignoreWithDigits || accepts(word)) ? Verdict{} : Verdict{SpellEvent::Digits, word};
    // The empty replacement makes change() delete the repeated word.
    if (s.reportDoubled && isDoubled(token))
        return {SpellEvent::Doubled, QString()};
    // Corrections come before the switches that skip capitals, so a listed word is still corrected
    // or reported when it is written in capitals.
    if (const auto correction = m_user.correction(word)) {
        if (correction->automatic && s.autoCorrect)
            return {std::nullopt, correction->replacement, true};
        return {SpellEvent::ConsiderChanging, correction->replacement};
    }
    // One capital letter such as "I" is not all caps; it falls under ignoreCapitalised.
    const bool allCaps = letters > 1 && uppers == letters;
    if ((allCaps && s.ignoreAllCaps) || (firstUpper && s.ignoreCapitalised))
        return {};
    // "McDonald" has a capital after its first letter as well as lower-case ones, so it is mixed
    // case; "London" is not. With ignoreCapitalised on, "McDonald" has already passed above.
    if (!allCaps && lowers > 0 && upperInside)
        return (s.ignoreMixedCase || accepts(word)) ? Verdict{} : Verdict{SpellEvent::MixedCase, word};
    if (accepts(word))
        return {};
    if (s.splitContracted && contractionPasses(word, [this](const QString& w) { return accepts(w); }))
        return {};
    // With case sensitivity accepts() tried the exact spelling alone. "london" is reported here
    // with "London" as its replacement instead of as a plain misspelling.
    if (s.caseSensitive) {
        for (const QString& variant : {capitalised(word), word.toLower()})
            if (variant != word && dictionaryAccepts(variant))
                return {SpellEvent::Capitalisation, variant};
    }
    if (s.splitWords && runTogether(word))
        return {};
    return {SpellEvent::Misspelled, word};
}

SpellEvent SpellEngine::scan()
{
    for (;;) {
        const Token token = nextToken(m_scan);
        if (token.start < 0) {
            m_scan = int(m_text.size());
            m_problem.reset();
            return SpellEvent::Complete;
        }
        // Moved on before the word is judged, so each continue below goes to the next word.
        m_scan = token.end;
        const QString word = m_text.mid(token.start, token.end - token.start);
        if (m_ignoredAll.contains(word))
            continue;
        const auto changed = m_changeAll.constFind(word);
        if (changed != m_changeAll.constEnd()) {
            const QString replacement = *changed;
            edit(SpellTextEdit::Replace, token.start, int(word.size()), replacement);
            // Scanning resumes after the replacement, so the new text is not checked itself and
            // cannot be replaced over and over.
            m_scan = token.start + int(replacement.size());
            continue;
        }
        const Verdict verdict = examine(token, word);
        if (verdict.autoChange) {
            edit(SpellTextEdit::Replace, token.start, int(word.size()), verdict.replacement);
            m_scan = token.start + int(verdict.replacement.size());
            continue;
        }
        if (!verdict.event)
            continue;
        setProblem({*verdict.event, token.start, word}, verdict.replacement);
        return *verdict.event;
    }
}

void SpellEngine::setProblem(const Problem& problem, const QString& replacement)
{
    // Suggestions belong to one problem; depth 0 makes findSuggestions() ask hunspell afresh.
    m_problem = problem;
    m_replacement = replacement;
    m_suggestions.clear();
    m_found.clear();
    m_depth = 0;
}

void SpellEngine::edit(SpellTextEdit::Kind kind, int position, int removed, const QString& inserted)
{
    // Changes scan() makes by itself join the step of the last action, so undoing that action
    // reverts them too. Before the first action there is no step, and such changes cannot be
    // undone.
    if (!m_undo.empty())
        m_undo.back().edits.push_back({position, m_text.mid(position, removed), inserted});
    m_text.replace(position, removed, inserted);
    if (onTextEdit)
        onTextEdit({kind, position, removed, inserted});
}

// Must run before the action clears m_problem: undo() returns to the position saved here.
void SpellEngine::beginStep() { m_undo.push_back(Step{m_problem, {}, {}, {}, {}, {}}); }

void SpellEngine::ignore()
{
    if (!m_problem)
        return;
    beginStep();
    m_scan = m_problem->position + int(m_problem->word.size());
    m_problem.reset();
}

void SpellEngine::ignoreAll()
{
    if (!m_problem)
        return;
    const QString word = m_problem->word;
    ignore();
    // The step is marked only if it added the word, so undoing it does not remove an entry that
    // another step made.
    if (!m_ignoredAll.contains(word)) {
        m_ignoredAll.insert(word);
        m_undo.back().ignoredAll = word;
    }
}

void SpellEngine::change()
{
    if (!m_problem)
        return;
    if (m_replacement.isEmpty()) {
        deleteWord();
        return;
    }
    beginStep();
    const QString replacement = m_replacement;
    edit(SpellTextEdit::Replace, m_problem->position, int(m_problem->word.size()), replacement);
    m_scan = m_problem->position + int(replacement.size());
    m_problem.reset();
}

void SpellEngine::changeAll()
{
    // Later occurrences are not touched here: scan() replaces them as it reaches them. An empty
    // replacement deletes just the current word and is not remembered.
    if (!m_problem || m_replacement.isEmpty())
        return change();
    const QString word = m_problem->word;
    const QString replacement = m_replacement;
    change();
    if (!m_changeAll.contains(word)) {
        m_changeAll.insert(word, replacement);
        m_undo.back().changedAll = word;
    }
}

void SpellEngine::deleteWord()
{
    if (!m_problem)
        return;
    beginStep();
    // In "the the cat" the second word covers 4 to 7; from moves back to 3 and "the cat" remains.
    // With no blank before the word, the blanks after it go instead. Line breaks are not blanks,
    // so lines are never joined.
    int from = m_problem->position;
    int to = from + int(m_problem->word.size());
    // The blank that separated the word goes with it.
    if (from > 0 && isBlank(m_text.at(from - 1))) {
        while (from > 0 && isBlank(m_text.at(from - 1)))
            --from;
    } else {
        while (to < m_text.size() && isBlank(m_text.at(to)))
            ++to;
    }
    edit(SpellTextEdit::Delete, from, to - from, QString());
    m_scan = from;
    m_problem.reset();
}

bool SpellEngine::addWord(const QString& dictionary, const QString& word, int, const QString&, QString* error)
{
    beginStep();
    m_undo.back().added = word;
    m_undo.back().addedTo = dictionary;
    return m_user.addWord(dictionary, word, error);
}

void SpellEngine::undo()
{
    if (m_undo.empty())
        return;
    // Taken off the stack first, and the text is restored without edit(), so the restoring is not
    // recorded in an older step.
    const Step step = std::move(m_undo.back());
    m_undo.pop_back();
    // Newest edit first, since each position refers to the text as it stood when that edit was
    // made.
    for (auto e = step.edits.rbegin(); e != step.edits.rend(); ++e) {
        m_text.replace(e->position, e->after.size(), e->before);
        if (onTextEdit)
            onTextEdit({SpellTextEdit::Restore, e->position, int(e->after.size()), e->before});
    }
    m_ignoredAll.remove(step.ignoredAll);
    m_changeAll.remove(step.changedAll);
    if (!step.added.isEmpty())
        m_user.removeWord(step.addedTo, step.added);
    // Back to the start of the undone problem, so the next() that follows examines the word again.
    m_scan = step.problem ? step.problem->position : 0;
    m_problem.reset();
}

void SpellEngine::findSuggestions()
{
    if (!m_problem || !m_dictionary || m_problem->kind == SpellEvent::Doubled) {
        m_depth = 100;
        return;
    }
    constexpr int kFirst = 5;
    // Hunspell is asked once per problem. With 8 finds the first call offers 5 at depth 50 and the
    // second all 8 at depth 100; with 3 finds the first call already reaches 100.
    if (m_depth == 0) {
        m_found = m_dictionary->suggest(m_problem->word);
        m_suggestions = m_found.mid(0, kFirst);
        m_depth = m_found.size() > kFirst ? 50 : 100;
    } else {
        m_suggestions = m_found;
        m_depth = 100;
    }
}

}
