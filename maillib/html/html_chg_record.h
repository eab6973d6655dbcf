// The conversion record of the text-to-HTML renderer: the page template, the
// parsed definition text (HTMLInfo) and the mail to convert.
#pragma once

#include <QString>

#include <array>

namespace HtmlChngeModule {

constexpr int kStartMarkMax = 20;
constexpr int kEndMarkMax = 15;
constexpr int kHeadMarkMax = 20;
constexpr int kSeriesCount = 5;

// Series flags are indexed 1..5; index 0 is unused.
using SeriesFlags = std::array<bool, kSeriesCount + 1>;

struct HtmlChgRecord {
    std::array<QString, 6> TemplatePart;
    QString HTMLInfo;
    std::array<QString, kStartMarkMax> StartMarks;
    std::array<QString, kEndMarkMax> EndMarks;
    std::array<QString, kHeadMarkMax> HeadMarks;
    int StartMarkCount = 0;
    int EndMarkCount = 0;
    int HeadMarkCount = 0;
    SeriesFlags StartSeries{};
    SeriesFlags EndSeries{};
    SeriesFlags HeadSeries{};
    bool TrimLeading = false;
    bool EmptyLineBreak = false;
    bool UrlLineBreak = false;
    bool RuleLineBreak = false;
    int RuleLength = 0;
    QString TextFile;
    QString HtmlFile;
    QString SenderText;
    QString DateLine;
    QString TitleText;
    // -1 (any non-zero): a whole HTML page; 0: the reflowed plain text.
    int HtmlMode = -1;
};

}  // namespace HtmlChngeModule
