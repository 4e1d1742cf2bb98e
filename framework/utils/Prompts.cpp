#include "framework/utils/CalTestUtils.h"

int CalTestUtils::promptUser(const char* message, const char* b1, const char* b2, const char* b3, const char* b4,
                             const char* b5, int defaultButton)
{
    if (getFlagEnum(flag::FullAutomation) != OFF) {
        return defaultButton;
    }
    // The operator may want to read the log while the dialog is up.
    m_fi->closeLogfile();
    const int answer = m_fi->promptOperator(message, b1, b2, b3, b4, b5);
    m_fi->openLogfile(m_logfileName.c_str(), LOGFILE_APPEND);
    return answer;
}

int CalTestUtils::promptUser(const char* message, std::span<const char* const> labels, int defaultChoice, int page)
{
    constexpr int kPerPage = 4;
    constexpr int kLastButton = 5;
    if (getFlagEnum(flag::FullAutomation) != OFF) {
        return defaultChoice;
    }

    const int count = static_cast<int>(labels.size());
    const bool paged = count > kLastButton;
    const auto label = [&](int index) { return index >= 0 && index < count ? labels[index] : ""; };
    const int first = page * kPerPage;
    const int answer = m_fi->promptOperator(message, label(first), label(first + 1), label(first + 2), label(first + 3),
                                            paged ? "More" : label(kPerPage));
    if (paged && answer == kLastButton) {
        const int pages = (count + kPerPage - 1) / kPerPage;
        return promptUser(message, labels, defaultChoice, (page + 1) % pages);
    }
    const bool namesLabel = answer >= 1 && answer <= kPerPage && first + answer <= count;
    return namesLabel ? first + answer : answer;
}
