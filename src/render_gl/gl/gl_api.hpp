#pragma once
// The only way into the graphics API: everything that calls it lives in this folder.
#include <GLES2/gl2.h>
