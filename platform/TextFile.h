#pragma once
// Line-based text files: the reader and the writer, and the system's error
// texts they report.
#include "platform/SystemError.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"
