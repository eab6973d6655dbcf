// TEMPORARY: the housekeeping calls until they land on main.
#pragma once
class Table;
namespace ProxyModule {
int MailBoxIdou(int& progressStarted, int fromBox, int toBox, int row, int showProgress, int stampRead);
void MailListSave(int refresh);
int MailUserSet(Table& list, int box, int mode, int row, int notify);
}  // namespace ProxyModule
