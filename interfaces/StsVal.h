#ifndef STSVAL_H
#define STSVAL_H

// Status passed with every reply; receivers judge replies by frame id and row count.
enum StsVal {
    eStsFail = 0,
    eStsOk = 1
};

#endif // STSVAL_H
