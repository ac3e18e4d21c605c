"""validate_json.py SCHEMA FILE...: holds each JSON document FILE to the
JSON Schema SCHEMA, with Debian's validator (python3-jsonschema). Prints a
line for each fault, FILE: where: what, and exits 1 if there is one; exits
2 when the validator is missing or SCHEMA is not a schema."""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("the JSON Schema validator is not installed: apt-get install python3-jsonschema "
          "(scripts/install-deps.sh test)")
    sys.exit(2)


def unique_keys(pairs):
    # A key twice in an object is a fault that json.load would hide.
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError(f"the key {key!r} twice in one object")
        seen[key] = value
    return seen


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f, object_pairs_hook=unique_keys)


schema = load(sys.argv[1])
validator_class = jsonschema.validators.validator_for(schema, default=None)
if validator_class is None:
    print(f"{sys.argv[1]}: no validator for the schema's $schema {schema.get('$schema')!r}")
    sys.exit(2)
try:
    validator_class.check_schema(schema)
except jsonschema.SchemaError as e:
    print(f"{sys.argv[1]}: not a valid schema: {e.message}")
    sys.exit(2)
validator = validator_class(schema)

faults = 0
for path in sys.argv[2:]:
    try:
        document = load(path)
    except ValueError as e:
        print(f"{path}: not JSON: {e}")
        faults += 1
        continue
    errors = sorted(validator.iter_errors(document), key=lambda e: list(map(str, e.absolute_path)))
    for e in errors[:10]:
        where = "/".join(map(str, e.absolute_path)) or "(the document)"
        print(f"{path}: {where}: {e.message}")
    faults += len(errors)
sys.exit(1 if faults else 0)
