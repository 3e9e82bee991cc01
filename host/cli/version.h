// kvhost's version, the one place it is kept: `kvhost --version` prints it.
#pragma once

#define KVHOST_VERSION "1.0.0"
