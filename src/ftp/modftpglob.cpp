/*
 * Hands out one session record, built on the first call.
 */
#include "ftp/modftpglob.h"

namespace vm::ftp {

modftpglob& session()
{
    static modftpglob record;
    return record;
}

}
