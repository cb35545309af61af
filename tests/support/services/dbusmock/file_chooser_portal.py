'''The desktop portal's org.freedesktop.portal.FileChooser, for tests of file panels.

OpenFile and SaveFile make a request object at the path the caller's handle_token predicts
(/org/freedesktop/portal/desktop/request/SENDER/TOKEN) and return it; right after, that
object sends org.freedesktop.portal.Request.Response with the answer set through
org.freedesktop.portal.Mock.SetAnswer(response, uris, legacy_handle): response 0 with the uris,
1 for a cancel, 2 for an error, or a response above 2 to send none (the request stays open until
Close). With legacy_handle the request gets another path than predicted, as older portals did.
Mock.SetCurrentFilter(index) makes the answers name the request's filter at that index as
current_filter, the one the person left chosen; -1 (the start) names none.
Calls are logged for GetMethodCalls on the main object, Close on the request object.

OpenURI.OpenURI takes a link to open, answers with a request path and logs the call for
GetMethodCalls on the main object; with {"open_uri_command": PROGRAM} it also hands the link to
PROGRAM, as a portal hands it to the person's browser.

Parameters: {"file_chooser": false} serves the portal without the FileChooser interface;
{"request_log": PATH} appends each OpenFile and SaveFile request to PATH as one JSON line
({"method", "parent", "title", "options"}, current_folder as text without its closing NUL), so a script
reads what the app asked.
'''

import json

import dbus
import dbusmock
from gi.repository import GLib

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Desktop'
SYSTEM_BUS = False

CHOOSER_IFACE = 'org.freedesktop.portal.FileChooser'
REQUEST_IFACE = 'org.freedesktop.portal.Request'
MOCK_IFACE = 'org.freedesktop.portal.Mock'
OPEN_URI_IFACE = 'org.freedesktop.portal.OpenURI'


def load(mock, parameters):
    mock.answer = (0, [], False)
    mock.requests = 0
    mock.request_log = parameters.get('request_log')
    mock.AddMethod(MOCK_IFACE, 'SetAnswer', 'uasb', '', 'self.answer = (int(args[0]), list(args[1]), bool(args[2]))')
    mock.current_filter = -1
    mock.AddMethod(MOCK_IFACE, 'SetCurrentFilter', 'i', '', 'self.current_filter = int(args[0])')
    mock.open_uri_command = parameters.get('open_uri_command')
    mock.AddMethod(OPEN_URI_IFACE, 'OpenURI', 'ssa{sv}', 'o',
                   'self.open_uri_command and __import__("subprocess").Popen([self.open_uri_command, args[1]]); '
                   'ret = dbus.ObjectPath("/org/freedesktop/portal/desktop/request/open/1")')
    if parameters.get('file_chooser', True):
        mock.AddProperties(CHOOSER_IFACE, {'version': dbus.UInt32(3)})


def plain(value):
    '''A D-Bus value as JSON takes it: bytes (the portal's paths) as text without their NUL.'''
    if isinstance(value, bytes) or (isinstance(value, dbus.Array) and value.signature == 'y'):
        return bytes(value).rstrip(b'\0').decode('utf-8', 'surrogateescape')
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (list, tuple)):
        return [plain(item) for item in value]
    if isinstance(value, dict):
        return {str(key): plain(item) for key, item in value.items()}
    if isinstance(value, (int, float)):
        return value
    return str(value)


def log_request(mock, method, parent, title, options):
    if not mock.request_log:
        return
    with open(mock.request_log, 'a', encoding='utf-8') as log:
        log.write(json.dumps({'method': method, 'parent': str(parent), 'title': str(title),
                              'options': plain(options)}) + '\n')


def request(mock, method, sender, parent, title, options):
    mock.requests += 1
    log_request(mock, method, parent, title, options)
    response, uris, legacy = mock.answer
    if legacy:
        handle = f'{MAIN_OBJ}/request/legacy/{mock.requests}'
    else:
        handle = f'{MAIN_OBJ}/request/{sender[1:].replace(".", "_")}/{options["handle_token"]}'
    mock.AddObject(handle, REQUEST_IFACE, {}, [('Close', '', '', '')])

    def respond():
        results = {'uris': dbus.Array(uris, signature='s')} if response == 0 else {}
        filters = options.get('filters', [])
        if response == 0 and 0 <= mock.current_filter < len(filters):
            name, patterns = filters[mock.current_filter]
            results['current_filter'] = dbus.Struct((name, dbus.Array(patterns, signature='(us)')), signature='sa(us)')
        dbusmock.get_object(handle).EmitSignal(REQUEST_IFACE, 'Response', 'ua{sv}',
                                               [dbus.UInt32(response), dbus.Dictionary(results, signature='sv')])
        return False

    # At once after the reply, so that only a caller subscribed before its call hears it; a
    # legacy handle is learnt from the reply, so its answer comes later.
    if response <= 2 and legacy:
        GLib.timeout_add(200, respond)
    elif response <= 2:
        GLib.idle_add(respond)
    return dbus.ObjectPath(handle)


@dbus.service.method(CHOOSER_IFACE, in_signature='ssa{sv}', out_signature='o', sender_keyword='sender')
def OpenFile(self, parent, title, options, sender=None):
    return request(self, 'OpenFile', sender, parent, title, options)


@dbus.service.method(CHOOSER_IFACE, in_signature='ssa{sv}', out_signature='o', sender_keyword='sender')
def SaveFile(self, parent, title, options, sender=None):
    return request(self, 'SaveFile', sender, parent, title, options)
