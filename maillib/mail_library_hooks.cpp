/*
 * Passes the addresses of four routines to the foundation and calls none of them itself, so this
 * step loads no table and writes no template.
 */
#include "maillib/mail_library_hooks.h"

#include "foundation/tables/item_form.h"
#include "foundation/tables/row_icon_hook.h"
#include "maillib/headers/known_mailers.h"
#include "maillib/html/html_template.h"
#include "maillib/mailers/mailer_find.h"
#include "maillib/rows/row_icons.h"

void InstallMailLibraryHooks() {
    InstallRowIconSetter(&LVBaseModule::SetRowIcon);
    InstallMailerInfLoader(&MailBaseModule::MailerInfLoad);
    InstallAppPathLookup(&MailModule::AppPathGet);
    InstallTemplateWriter(&HtmlChngeModule::DefaultTemplateWrite);
}
