/*
 * Plans the requests of a text protocol from a configuration and cuts the replies back into
 * values. Both halves take the end character from strEndChar, so a reply is accepted only with the
 * character its request was sent with. Parameters are passed as positions in cfg.params
 * throughout, and no state is kept between calls.
 */
#include "textprotocol.h"

#include "ProCfgLoad.h"
#include "ProCfgStruct.h"
#include "polltask.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kEndCharParam = 2;

// A field's number: C locale, blanks around it allowed; no number reads as 0.
double fieldNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace

quint8 strEndChar(const ProCfgStruct &cfg)
{
    if (cfg.params.size() <= kEndCharParam)
        return 0;
    bool ok = false;
    const int code = cfg.params.at(kEndCharParam)->def.trimmed().toInt(&ok);
    // Only the low byte counts: 13 and 269 both give 13.
    return ok ? quint8(code & 0xFF) : 0;
}

void StrProCheckPollTask(const ProCfgStruct *cfg, QList<StrFrameStruct> *out)
{
    qCDebug(lcSerial) << "StrProCheckPollTask";
    if (!cfg || !out)
        return;
    out->clear();
    if (cfg->params.size() < 3)
        return;
    struct Entry {
        QString text;
        int index = 0;
        quint32 period = 0;
    };
    QList<Entry> entries;
    for (int i = 0; i < cfg->params.size(); ++i) {
        const ParaCfgStruct *p = cfg->params.at(i);
        if (!p->rFunc.isEmpty())
            entries.append({p->rFunc, i, p->rCycl});
    }
    // QString orders by UTF-16 code units.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.text < b.text; });

    const char endChar = char(strEndChar(*cfg));
    // The inner loop advances k and takes at least one entry each round. Texts B, A, B at indexes
    // 0, 1, 2 become A with {1}, then B with {0, 2} at the period of index 0.
    for (int k = 0; k < entries.size();) {
        StrFrameStruct request;
        request.frame = entries.at(k).text.toLatin1();
        request.frame.append(endChar);
        request.period = int(entries.at(k).period);
        const QString &text = entries.at(k).text;
        for (; k < entries.size() && entries.at(k).text == text; ++k)
            request.paraIdx.append(entries.at(k).index);
        out->append(request);
        qCDebug(lcSerial) << "add task: " << request.frame;
    }
}

bool strDecodeReply(const ProCfgStruct &cfg, const QList<int> &paraIdx, const QByteArray &reply,
                    QList<ReplyValueStruct> *out)
{
    // The cast keeps codes above 127 equal to the unsigned end character where char is signed.
    if (reply.size() < 3 || cfg.params.size() < 4 || quint8(reply.back()) != strEndChar(cfg))
        return false;
    QList<ReplyValueStruct> values;
    for (const int p : paraIdx) {
        if (p < 0 || p >= cfg.params.size())
            continue;
        const ParaCfgStruct &para = *cfg.params.at(p);
        // The field must end before the end character.
        if (para.eBit >= reply.size() - 1 || para.sBit > para.eBit)
            continue;
        QByteArray field = reply.mid(para.sBit, para.eBit - para.sBit + 1);
        // A field is cut at its first zero byte; if that leaves nothing, a number reads as 0.
        const int zero = field.indexOf('\0');
        if (zero >= 0)
            field.truncate(zero);
        const QString text = QString::fromUtf8(field);
        ReplyValueStruct v;
        v.paraIdx = p;
        if (para.vType == 0) {
            v.value = fieldNumber(text);
            if (!para.map.isEmpty())
                v.value = ProCfgLoad::mapReadVal(para.map, v.value);
            // raw gets the value after mapping, not the number in the reply.
            v.raw = v.value;
        } else if (para.vType == 1) {
            v.isText = true;
            v.text = text;
        } else {
            continue;
        }
        values.append(v);
    }
    if (out)
        *out = values;
    return true;
}
