"""What Korvane's windows show for a PE file, in the shape of korvane-dump --json.

Every value is a text, as the window shows it (hex fields as eight upper-case digits);
strings read from the file are decoded from code page 936, as the program shows them.
"""
import os
from typing import Any, Dict, Iterator, List, Optional, Union

__version__: str

Row = Dict[str, str]

class LoadError(Exception):
    """The file did not load: the program's own message and the system's reason."""
    path: Union[str, bytes, os.PathLike]
    message: str
    reason: Optional[str]
    def __init__(self, path: Union[str, bytes, os.PathLike], message: str, reason: Optional[str] = ...) -> None: ...

class RowIterator(Iterator[Row]):
    """Rows of a table, produced as they are asked for."""
    def __iter__(self) -> "RowIterator": ...
    def __next__(self) -> Row: ...

class DllIterator(Iterator[Dict[str, Any]]):
    """The imported DLLs, each a row with its "functions" (a list of rows) unless left out."""
    def __iter__(self) -> "DllIterator": ...
    def __next__(self) -> Dict[str, Any]: ...

class Image:
    """A loaded PE file. Use it in a with block, or close() it, to let go of its mapping;
    any use after that raises ValueError."""
    @property
    def path(self) -> str: ...
    @property
    def closed(self) -> bool: ...
    @property
    def pe32plus_read_as_pe32(self) -> bool:
        """A PE32+ (64-bit) optional header, read with the PE32 layouts all the same."""
    @property
    def summary(self) -> Dict[str, str]:
        """The main window's summary, keyed by field: AddressOfEntryPoint, ImageBase, ..."""
    @property
    def metadata(self) -> Dict[str, str]:
        """The creation date and the file version, as the metadata worker writes them."""
    @property
    def guards(self) -> Dict[str, Optional[str]]:
        """Per view, the message its MORE button shows instead of it, or None."""
    @property
    def dos(self) -> Optional[Dict[str, str]]: ...
    @property
    def file_header(self) -> Optional[Dict[str, str]]: ...
    @property
    def optional(self) -> Optional[Dict[str, Any]]:
        """The optional header's fields and its DataDirectory (sixteen entries)."""
    @property
    def sections(self) -> Optional[List[Row]]: ...
    @property
    def export_directory(self) -> Optional[Dict[str, str]]:
        """The export directory's fields, without its functions."""
    def exports(self) -> RowIterator:
        """The exported names' rows, one at a time."""
    def imports(self, functions: bool = True) -> DllIterator:
        """The imported DLLs, one at a time."""
    def functions(self, dll: int) -> RowIterator:
        """The functions of the DLL at this row of imports(), one at a time."""
    def to_json(self) -> str:
        """Exactly the line korvane-dump --json prints for the file, its newline included."""
    def to_dict(self) -> Dict[str, Any]:
        """korvane-dump --json's object for the file, parsed."""
    def close(self) -> None: ...
    def __enter__(self) -> "Image": ...
    def __exit__(self, *args: Any) -> bool: ...

def open(path: Union[str, bytes, os.PathLike]) -> Image:
    """Maps the file read-only as korvane-dump does; raises LoadError when it does not load."""
