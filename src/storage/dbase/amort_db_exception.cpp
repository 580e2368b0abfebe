#include "storage/dbase/amort_db_exception.h"

namespace quorvant {

std::string AmortDBMessages::message(int code) {
    switch (code) {
    case 300:
        return "Account No MUST be given ";
    case 301:
        return "Loan No MUST be given ";
    case 302:
        return "Invalid Due date ";
    case 303:
        return "Invalid Penalty date ";
    case 304:
        return "Programming error -- data module not initialized.";
    case 305:
        return "Programming error -- data records not initialized.";
    case 306:
        return "Accounts.dbf not created.";
    case 307:
        return "Loans.dbf not created.";
    case 308:
        return "SysInfo.dbf not created.";
    case 309:
        return "Trans.dbf not created.";
    case 310:
        return "XRef.dbf not created.";
    case 311:
        return "Missing source table for copy operation.\n\rUpdate operation failed.";
    case 312:
        return "Source table is not a v1 table. Update operation failed.";
    case 313:
        return "Wrong version of the database. Operation failed.";
    case 314:
        return "The database is busy: another program is changing it. Try again in a moment.";
    case 315:
        return "There is no schedule database in this folder.";
    case 316:
        return "There is no such account.";
    case 317:
        return "There is no such loan.";
    case 318:
        return "A file of the schedule database cannot be written over.";
    case 319:
        return "Changes.dbf not created.";
    default:
        return "Unknown Error ";
    }
}

} // namespace quorvant
