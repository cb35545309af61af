#!/usr/bin/env python3
"""Two Syncthing instances on loopback keeping two folders in step, for the cloud handoff tests.

  syncthing_pair.py <work folder> <first folder> <second folder>

Each instance has its own home under the work folder and its own ports; discovery, relays, NAT
traversal and global announcements are off, so they talk only to each other over 127.0.0.1.
Prints "ready" once both run, and stops both when its standard input closes.
"""
import os
import socket
import subprocess
import sys
import xml.etree.ElementTree as ET


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def set_child(parent, tag, text):
    node = parent.find(tag)
    if node is None:
        node = ET.SubElement(parent, tag)
    node.text = text


def main(work, first, second):
    homes = [os.path.join(work, "syncthing-1"), os.path.join(work, "syncthing-2")]
    ids, ports = [], [free_port(), free_port()]
    for home in homes:
        out = subprocess.run(["syncthing", "generate", "--home=" + home, "--no-default-folder"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=True).stdout
        ids.append(next(line.split()[-1] for line in out.splitlines() if "Device ID:" in line))
    for index, (home, folder) in enumerate(zip(homes, (first, second))):
        path = os.path.join(home, "config.xml")
        tree = ET.parse(path)
        root = tree.getroot()
        options = root.find("options")
        set_child(options, "listenAddress", "tcp://127.0.0.1:%d" % ports[index])
        for tag in ("globalAnnounceEnabled", "localAnnounceEnabled", "relaysEnabled", "natEnabled",
                    "crashReportingEnabled", "startBrowser"):
            set_child(options, tag, "false")
        set_child(options, "urAccepted", "-1")
        set_child(options, "autoUpgradeIntervalH", "0")
        root.find("gui").find("address").text = "127.0.0.1:%d" % free_port()
        for device in root.findall("device"):
            root.remove(device)
        for folder_node in root.findall("folder"):
            root.remove(folder_node)
        for peer in (0, 1):
            device = ET.SubElement(root, "device", id=ids[peer], name="peer%d" % peer, compression="metadata",
                                   introducer="false", skipIntroductionRemovals="false", introducedBy="")
            ET.SubElement(device, "address").text = "tcp://127.0.0.1:%d" % ports[peer] if peer != index else "dynamic"
        shared = ET.SubElement(root, "folder", id="nolt-sync", label="Sync", path=folder, type="sendreceive",
                               rescanIntervalS="1", fsWatcherEnabled="true", fsWatcherDelayS="1",
                               ignorePerms="false", autoNormalize="true")
        for peer in (0, 1):
            ET.SubElement(shared, "device", id=ids[peer], introducedBy="")
        tree.write(path)
    environment = dict(os.environ, STNODEFAULTFOLDER="1", STNOUPGRADE="1")
    processes = [subprocess.Popen(["syncthing", "serve", "--home=" + home, "--no-browser", "--no-restart"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
                 for home in homes]
    print("ready", flush=True)
    try:
        sys.stdin.read()
    finally:
        for process in processes:
            process.terminate()
        for process in processes:
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()


if __name__ == "__main__":
    main(*sys.argv[1:4])
