#pragma once

// What a person finds of the client's windows on the screen, one name each: their captions,
// and the information card that a hover over a seat's avatar brings up.
#include <QPoint>
#include <QSize>
#include <QString>

namespace app_test {

inline const QString kScoreCaption = QStringLiteral("战绩板");
inline const QString kBubbleCaption = QStringLiteral("speakbox");
inline const QString kExitCaption = QStringLiteral("退出");
inline const QString kChatHistoryCaption = QStringLiteral("聊天");
inline const QString kPhrasesCaption = QStringLiteral("快捷短语");
inline const QString kHeroListCaption = QStringLiteral("英雄榜");

// The left seat's avatar on the table picture at the full scale, in its pixels, and the
// information card's size on the screen.
inline const QPoint kLeftAvatar(42, 46);
inline const QSize kCardSize(220, 331);
// 确定 on the notice 退出 (the table closed, the connection given up), in its own pixels.
inline const QPoint kNoticeOk(90, 115);

}  // namespace app_test
