/*
 * Folds every playlist entry's shown name, and the title and artist its tags gave, into one buffer
 * when the search is built, then answers typed queries by scanning that buffer. Query and entries
 * pass through the same folding, so they compare in one form: plain ASCII is only lowercased,
 * while other text is decomposed, stripped of combining marks and case folded code point by code
 * point. find keeps the last folded query and its matches, and the vector it returns is that
 * member, rewritten by the next call.
 */
#include "core/PlaylistSearch.h"

#include "core/DataModule.h"

#include <algorithm>
#include <numeric>

namespace zorvy {

namespace {

// NFD splits 'é' into 'e' and a combining acute accent; characters of these three categories are
// what appendFolded drops.
bool isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

void appendFolded(QString &out, QStringView text)
{
    // File names are mostly plain ASCII, which has nothing to decompose.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        // Only A to Z change, the same result case folding gives for ASCII, so both paths fold
        // alike.
        for (QChar c : text)
            out.append(c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c);
        return;
    }
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        char32_t c = decomposed.at(i).unicode();
        // Case folding works on whole code points, so a surrogate pair is joined first; a lone
        // surrogate goes through as it is.
        if (QChar::isHighSurrogate(c) && i + 1 < decomposed.size()
            && decomposed.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(decomposed.at(i), decomposed.at(i + 1));
            ++i;
        }
        if (isMark(c))
            continue;
        const char32_t folded = QChar::toCaseFolded(c);
        // A folded code point beyond U+FFFF is written back as a surrogate pair.
        if (QChar::requiresSurrogates(folded)) {
            out.append(QChar(QChar::highSurrogate(folded)));
            out.append(QChar(QChar::lowSurrogate(folded)));
        } else {
            out.append(QChar(char16_t(folded)));
        }
    }
}

// The words of a folded query, the longest first: it rules out most entries soonest.
QStringList queryWords(QStringView folded)
{
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool space = i == folded.size() || folded.at(i).isSpace();
        if (!space && start < 0)
            start = i;
        else if (space && start >= 0) {
            words.append(folded.sliced(start, i - start).toString());
            start = -1;
        }
    }
    // Stable, so words of equal length keep the order they were typed in.
    std::stable_sort(words.begin(), words.end(),
        [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return words;
}

} // namespace

QString foldForSearch(QStringView text)
{
    QString folded;
    folded.reserve(text.size());
    appendFolded(folded, text);
    return folded;
}

PlaylistSearch::PlaylistSearch(const QStringList &paths, const QHash<QString, EntryTags> &tags)
{
    m_starts.reserve(size_t(paths.size()) + 1);
    m_text.reserve(paths.size() * 32);
    for (const QString &path : paths) {
        appendFolded(m_text, TDataModule1::LoosePath(path));
        if (const auto known = tags.constFind(path); known != tags.cend()) {
            // A line break keeps a word from running from one field into the next.
            for (const QString *field : {&known->title, &known->artist}) {
                m_text.append(u'\n');
                appendFolded(m_text, *field);
            }
        }
        m_text.append(u'\n');
        m_starts.push_back(m_text.size());
    }
}

bool PlaylistSearch::matches(int entry, const QStringList &words) const
{
    // Entry i spans m_starts[i] to m_starts[i + 1]: with m_starts {0, 12, 30}, entry 1 is the 18
    // characters from 12.
    const QStringView text = QStringView(m_text).sliced(
        m_starts[size_t(entry)], m_starts[size_t(entry) + 1] - m_starts[size_t(entry)]);
    return std::all_of(
        words.begin(), words.end(), [&text](const QString &word) { return text.contains(word); });
}

const std::vector<int> &PlaylistSearch::find(QStringView query)
{
    const QString folded = foldForSearch(query);
    const QStringList words = queryWords(folded);
    // Typing on only lengthens the last word or adds words, so what matches now matched before.
    const bool narrower = m_haveLast && folded.startsWith(m_lastQuery);
    m_lastQuery = folded;
    m_haveLast = true;
    if (narrower) {
        std::erase_if(m_matches, [&](int entry) { return !matches(entry, words); });
        return m_matches;
    }
    m_matches.clear();
    if (words.isEmpty()) {
        // A blank query lists every entry: 0, 1, and so on up to count() - 1.
        m_matches.resize(size_t(count()));
        std::iota(m_matches.begin(), m_matches.end(), 0);
        return m_matches;
    }
    for (int entry = 0; entry < count(); ++entry) {
        if (matches(entry, words))
            m_matches.push_back(entry);
    }
    return m_matches;
}

} // namespace zorvy
