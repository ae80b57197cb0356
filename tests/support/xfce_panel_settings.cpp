/*
 * Builds the xfconf XML for the xfce4-panel channel from one fixed template, splicing in the
 * chosen edge and the panel's pixel size; one free function with no state.
 */
#include "support/xfce_panel_settings.h"

namespace support {

// The raw string is broken twice to splice the values in. The position becomes "p=6;x=0;y=0" for
// the top or "p=10;x=0;y=0" for the bottom, and `size` is written in decimal, so 28 gives
// value="28". The four plugin-ids have to match plugin-1 to plugin-4 below, or the panel finds no
// plugin for an id.
std::string XfcePanelSettings(bool top, int size) {
    // "p=6" is the top edge, "p=10" the bottom one.
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="output-name" type="string" value="Primary"/>
      <property name="position" type="string" value=")") +
           (top ? "p=6" : "p=10") + R"(;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value=")" +
           std::to_string(size) + R"("/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
        <value type="int" value="3"/>
        <value type="int" value="4"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="applicationsmenu"/>
    <property name="plugin-2" type="string" value="tasklist"/>
    <property name="plugin-3" type="string" value="clock"/>
    <property name="plugin-4" type="string" value="actions"/>
  </property>
</channel>
)";
}

}  // namespace support
