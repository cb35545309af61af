# The call steps of the end-to-end scripts, sourced after window-tools.sh: a program recording
# from the private sound server's default input as the Zoom client names itself.
#   start_call     starts it; $caller is its process (for the script's EXIT trap)
#   end_call N     stops it and waits until the log shows the Nth ended call

caller=""
start_call() {
  parecord --property=application.process.binary=zoom --property=application.name=Zoom /dev/null &
  caller=$!
}

end_call() {
  kill "$caller"
  wait "$caller" 2>/dev/null || true
  caller=""
  wait_for_log '"event":"call.ended"' "$1"
}
