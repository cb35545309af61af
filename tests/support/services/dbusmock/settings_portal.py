'''The desktop portal's org.freedesktop.portal.Settings, for tests of what the app reads of the
desktop's settings.

Read and ReadOne answer a setting, or org.freedesktop.portal.Error.NotFound for one not set;
Read wraps the value in one variant more, as the portal does. ReadAll is not served.
org.freedesktop.portal.Mock.Set(namespace, key, value) changes a setting and sends
SettingChanged; Mock.Unset(namespace, key) removes one without a word.

Parameters: {"settings": {NAMESPACE: {KEY: VALUE}}} the settings at the start (none by default);
{"version": 1} serves the first version of the interface, which has no ReadOne.
'''

import dbus

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Settings'
SYSTEM_BUS = False

MOCK_IFACE = 'org.freedesktop.portal.Mock'


def typed(value):
    '''A JSON value as D-Bus carries it.'''
    if isinstance(value, bool):
        return dbus.Boolean(value)
    if isinstance(value, int):
        return dbus.Int32(value)
    if isinstance(value, float):
        return dbus.Double(value)
    return dbus.String(value)


def load(mock, parameters):
    mock.settings = {(namespace, key): typed(value)
                     for namespace, keys in parameters.get('settings', {}).items()
                     for key, value in keys.items()}
    mock.version = int(parameters.get('version', 2))
    mock.AddProperties(MAIN_IFACE, {'version': dbus.UInt32(mock.version)})


def setting(mock, namespace, key, variant_level):
    if (namespace, key) not in mock.settings:
        raise dbus.exceptions.DBusException(f'{namespace} {key} is not set',
                                            name='org.freedesktop.portal.Error.NotFound')
    value = mock.settings[(namespace, key)]
    return type(value)(value, variant_level=variant_level)


@dbus.service.method(MAIN_IFACE, in_signature='ss', out_signature='v')
def Read(self, namespace, key):
    return setting(self, str(namespace), str(key), 2)


@dbus.service.method(MAIN_IFACE, in_signature='ss', out_signature='v')
def ReadOne(self, namespace, key):
    if self.version < 2:
        raise dbus.exceptions.DBusException('No such method ReadOne',
                                            name='org.freedesktop.DBus.Error.UnknownMethod')
    return setting(self, str(namespace), str(key), 1)


@dbus.service.method(MOCK_IFACE, in_signature='ssv', out_signature='')
def Set(self, namespace, key, value):
    self.settings[(str(namespace), str(key))] = type(value)(value, variant_level=0)
    self.EmitSignal(MAIN_IFACE, 'SettingChanged', 'ssv', [namespace, key, self.settings[(str(namespace), str(key))]])


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='')
def Unset(self, namespace, key):
    self.settings.pop((str(namespace), str(key)), None)
