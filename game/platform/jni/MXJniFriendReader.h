// Reads the friend objects of a Facebook friends answer: any Java class with the instance fields
// "bInstalled" (boolean), "uid" and "devices" (strings). Null elements, and elements of another
// class than the first one, are skipped; each element's local references go as soon as it has
// been read, so a list of any length stays within the JNI local-reference limit.
#pragma once

#include <jni.h>

#include <vector>

#include "platform/MXFBFriend.h"

class MXJniFriendReader {
public:
    // False when the friend objects lack the fields (the list is then empty). A null array reads
    // as an empty list.
    static bool read(JNIEnv* env, jobjectArray array, std::vector<MXFBFriend>* friends);
};
