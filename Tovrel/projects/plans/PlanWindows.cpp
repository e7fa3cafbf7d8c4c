// The plan windows: frmSprj, frmDate, frmTask and frmSprjProp over the grid and calendar
// controls of this folder.
