// Resource ids shared by rinkabo.rc and the code. Plain #defines: the resource compiler
// reads this file too.
#ifndef RINKABO_RESOURCE_H
#define RINKABO_RESOURCE_H

// The program icon: the lowest icon id, so that Explorer shows it for the exe.
#define IDI_APP 1

#endif
