'''A desktop file manager's org.freedesktop.FileManager1 interface, for tests of "show in
folder". The methods do nothing; tests read what was asked through the mock's GetCalls.
'''

BUS_NAME = 'org.freedesktop.FileManager1'
MAIN_OBJ = '/org/freedesktop/FileManager1'
MAIN_IFACE = 'org.freedesktop.FileManager1'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.AddMethods(MAIN_IFACE, [
        ('ShowFolders', 'ass', '', ''),
        ('ShowItems', 'ass', '', ''),
        ('ShowItemProperties', 'ass', '', ''),
    ])
