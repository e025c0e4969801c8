#ifndef DEVPROTOKEY_H
#define DEVPROTOKEY_H

#include <QHashFunctions>

// Key of one protocol configuration: ordered by device type, then model.
struct DevProtoKey {
    int devType = 0;
    int proto = 0;
};

inline bool operator==(const DevProtoKey &a, const DevProtoKey &b)
{
    return a.devType == b.devType && a.proto == b.proto;
}

inline bool operator<(const DevProtoKey &a, const DevProtoKey &b)
{
    return a.devType != b.devType ? a.devType < b.devType : a.proto < b.proto;
}

inline uint qHash(const DevProtoKey &key, uint seed = 0)
{
    return ::qHash(uint(key.devType + key.proto), seed);
}

#endif // DEVPROTOKEY_H
