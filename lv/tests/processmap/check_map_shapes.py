"""Checks a saved process map: every Shape of its diagram has an activity of the same tag
whose GUID is the shape's ID and whose values equal the shape's custom properties.

Usage: check_map_shapes.py Contents.xml diagram.xml; prints one line per fault and exits
1 when there is any."""
import sys
import xml.etree.ElementTree as ET


def text_of(element, name):
    child = element.find(name)
    if child is not None:
        return (child.text or "").strip()
    return element.get(name, "").strip()


def main(contents_path, diagram_path):
    contents = ET.parse(contents_path).getroot()
    diagram = ET.parse(diagram_path).getroot()
    activities = {}
    for activity in contents.iter("FlowActivity"):
        tag = text_of(activity, "Tag")
        if tag:
            activities[tag] = activity
    faults = []
    shapes = list(diagram.iter("Shape"))
    if not shapes:
        faults.append("the diagram holds no shape")
    for shape in shapes:
        tag = text_of(shape, "Tag")
        activity = activities.get(tag)
        if activity is None:
            faults.append(f"shape {tag}: no activity of its tag")
            continue
        guid = activity.get("oid", "").strip("{}").upper()
        if text_of(shape, "ID").strip("{}").upper() != guid:
            faults.append(f"shape {tag}: ID {text_of(shape, 'ID')} is not the activity's {guid}")
        # The activity's values by their lower-case names, as the catalog names them.
        values = {child.tag.lower(): (child.text or "").strip() for child in activity}
        properties = shape.find("CustomProps")
        checked = 0
        for prop in (properties if properties is not None else []):
            name = prop.get("Name") or prop.tag
            value = (prop.get("Value") if prop.get("Value") is not None else (prop.text or "")).strip()
            if name.lower() in values:
                checked += 1
                if values[name.lower()] != value:
                    faults.append(f"shape {tag}: {name} is {value!r}, the activity's {values[name.lower()]!r}")
        if not checked:
            faults.append(f"shape {tag}: no custom property to compare")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
