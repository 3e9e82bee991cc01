// Whether a face name letters in that face: the plug-in finds faces in its
// catalogue of TrueType faces and otherwise takes what the system gives
// for the name.
#pragma once

// 1 when face is in the plug-in's catalogue; 0 with the face the system
// letters in instead (ANSI, LF_FACESIZE bytes) in used.
int FaceIsInstalled(const char *face, char *used);
